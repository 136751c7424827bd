# The Windows package: Project1.exe with Qt's licence texts, the program's own source and a note
# on where both sources are, in a 64-bit NSIS installer that installs for the current user
# without administrator rights (NSIS.template.in beside this file), and the same files in a
# machine-wide Windows Installer package (msi/ beside this file).
find_package(Qt6 REQUIRED COMPONENTS Core)

# The cross Qt (tools/windows/build-qt.sh) keeps its licence texts and the version of the
# Debian source package it was built from beside its libraries.
set(qt_licenses ${QT6_INSTALL_PREFIX}/licenses)
foreach(file LGPL-3.0-only.txt GPL-3.0-only.txt Qt-GPL-exception-1.0.txt debian-source-version
             third-party)
    if(NOT EXISTS ${qt_licenses}/${file})
        message(FATAL_ERROR "The Qt in ${QT6_INSTALL_PREFIX} lacks licenses/${file}; "
                            "build it with tools/windows/build-qt.sh")
    endif()
endforeach()
file(STRINGS ${qt_licenses}/debian-source-version DRILL_QT_SOURCE_VERSION LIMIT_COUNT 1)
# Qt's Russian translation built into the program is under the GPL version 3 with the Qt
# Company's exception; README.txt says where its source is.
include(${PROJECT_SOURCE_DIR}/cmake/qt_translation.cmake)

install(TARGETS Project1 RUNTIME DESTINATION .)

configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in licenses/README.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/licenses/README.txt DESTINATION licenses)
install(FILES ${qt_licenses}/LGPL-3.0-only.txt DESTINATION licenses
        RENAME Qt-LGPL-3.0-only.txt)
install(FILES ${qt_licenses}/GPL-3.0-only.txt DESTINATION licenses RENAME Qt-GPL-3.0-only.txt)
install(FILES ${qt_licenses}/Qt-GPL-exception-1.0.txt DESTINATION licenses)
install(DIRECTORY ${qt_licenses}/third-party/ DESTINATION licenses/qt-third-party)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME LICENSE.txt)

# With Qt linked in statically, the LGPL asks that anyone can relink the program against
# another Qt; the program's source travels with it, as committed.
set(source_archive
    ${CMAKE_CURRENT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-source.zip)
find_package(Git REQUIRED)
execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --git-dir
                RESULT_VARIABLE not_a_checkout OUTPUT_QUIET ERROR_QUIET)
if(not_a_checkout)
    message(FATAL_ERROR "The Windows package carries the program's source, taken from git: "
                        "build it from a git checkout")
endif()
# Archived at every build: cheap, and never older than the last commit.
add_custom_target(source_archive ALL
                  COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=zip
                          --prefix=${PROJECT_NAME}-${PROJECT_VERSION}/
                          --output=${source_archive} HEAD
                  BYPRODUCTS ${source_archive}
                  COMMENT "Archiving the program's source")
install(FILES ${source_archive} DESTINATION licenses/source)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME multiplication-drill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Multiplication drill developers")
set(CPACK_PACKAGE_FILE_NAME multiplication-drill-${PROJECT_VERSION}-setup)
set_property(GLOBAL PROPERTY DRILL_WINDOWS_INSTALLER_NAME ${CPACK_PACKAGE_FILE_NAME}.exe)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Таблица умножения")
# Without the version, so that a newer installer replaces the older entry.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY multiplication-drill)
set(CPACK_NSIS_PACKAGE_NAME "Таблица умножения")
set(CPACK_NSIS_DISPLAY_NAME "Таблица умножения")
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_DRILL_PROGRAM Project1.exe)
set(CPACK_DRILL_SHORTCUT_NAME "Таблица умножения")
set(CPACK_NSIS_COMPRESSOR lzma)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/icon/project1.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
set(CPACK_STRIP_FILES ON)
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
include(CPack)
include(${CMAKE_CURRENT_LIST_DIR}/msi/msi.cmake)
