# The machine-wide Windows Installer package, made from this build's install rules by
# make-msi.cmake (the target "msi", which tools/windows/build.sh builds after the program).
foreach(tool wixl msibuild msiinfo)
    find_program(DRILL_${tool} ${tool})
    if(NOT DRILL_${tool})
        message(FATAL_ERROR "The Windows Installer package needs ${tool}: "
                            "install msitools and wixl (tools/deps/windows.txt)")
    endif()
endforeach()
set(DRILL_MSI_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make-msi.cmake)
set_property(GLOBAL PROPERTY DRILL_WINDOWS_MSI_SCRIPT ${DRILL_MSI_SCRIPT})

# The package's file name for a version of it.
function(drill_msi_file_name version out)
    set(${out} multiplication-drill-${version}-x64.msi PARENT_SCOPE)
endfunction()

drill_msi_file_name(${PROJECT_VERSION} msi_name)
add_custom_target(msi
                  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                          -DVERSION=${PROJECT_VERSION} -DOUTPUT=${CMAKE_BINARY_DIR}/${msi_name}
                          -P ${DRILL_MSI_SCRIPT}
                  BYPRODUCTS ${CMAKE_BINARY_DIR}/${msi_name}
                  COMMENT "Making the Windows Installer package ${msi_name}")
add_dependencies(msi source_archive)
if(TARGET Project1)
    add_dependencies(msi Project1)
endif()
