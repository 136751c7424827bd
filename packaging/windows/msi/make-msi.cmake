# Makes the machine-wide Windows Installer package from a Windows build's install rules, the same
# files the NSIS installer carries:
#
#   cmake -DBUILD_DIR=build-windows -DVERSION=1.0.0 -DOUTPUT=pkg.msi -P make-msi.cmake
#
# VERSION is the package's: a later build with a higher one replaces this one when installed.
# Debian's wixl (msitools 0.101) builds it from package.wxs.in; msibuild then stores what wixl
# loses. wixl leaves the database's codepage 0 and, with it, every non-ASCII text of its tables
# empty (the product's name, the folder's, the shortcut's); the texts are set again once the
# codepage is 1251. wixl also writes only advertised shortcuts, and marks the summary English
# (1033) whatever the product's language.
foreach(input BUILD_DIR VERSION OUTPUT)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "make-msi.cmake: -D${input}=... is missing")
    endif()
endforeach()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "make-msi.cmake: VERSION must be major.minor.patch, not ${VERSION}")
endif()
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
get_filename_component(OUTPUT ${OUTPUT} ABSOLUTE)
set(work ${OUTPUT}.work)
set(files ${work}/files)
foreach(tool wixl msibuild msiinfo)
    find_program(${tool}_path ${tool} REQUIRED)
endforeach()

set(name "Таблица умножения")
# A short name for the folder and the shortcut, which Windows uses only where long names are off.
set(short_name DRILL)
# Fixed for ever: Windows finds the installed versions of the program by it.
set(upgrade_code 4AADEEC7-A275-475A-A23B-4001A1912A5F)

file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${files} --strip
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed OR NOT EXISTS ${files}/Project1.exe)
    message(FATAL_ERROR "make-msi.cmake: could not install ${BUILD_DIR} into ${files}")
endif()

function(xml_escaped text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One component per file, keyed by it. Its GUID is derived from the file's place in the
# installation, so that every build of every version gives a file the same one.
set(component_refs "")
function(add_folder relative indent out)
    set(xml "")
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${files}/${relative} ${files}/${relative}*)
    list(SORT children)
    foreach(child ${children})
        set(path ${relative}${child})
        string(SHA1 digest "${path}")
        string(SUBSTRING ${digest} 0 20 digest)
        xml_escaped("${child}" child_name)
        if(IS_DIRECTORY ${files}/${path})
            add_folder(${path}/ "${indent}  " inner)
            string(APPEND xml "${indent}<Directory Id=\"d${digest}\" Name=\"${child_name}\">\n"
                   "${inner}${indent}</Directory>\n")
            continue()
        endif()
        string(UUID guid NAMESPACE ${upgrade_code} NAME "${path}" TYPE SHA1 UPPER)
        xml_escaped("files/${path}" source)
        if(path STREQUAL "Project1.exe")
            # The shortcut belongs to the program's component: installed and removed with it,
            # in the all-users Start menu, with no key of its own.
            set(id Program)
            set(file_id Project1.exe)
            string(CONCAT shortcut "\n${indent}    <Shortcut Id=\"StartMenu\""
                   " Directory=\"ProgramMenuFolder\" Name=\"${name}\""
                   " WorkingDirectory=\"INSTALLDIR\" />\n${indent}  ")
        else()
            set(id c${digest})
            set(file_id f${digest})
            set(shortcut "")
        endif()
        string(APPEND xml "${indent}<Component Id=\"${id}\" Guid=\"${guid}\" Win64=\"yes\">\n"
               "${indent}  <File Id=\"${file_id}\" Name=\"${child_name}\" Source=\"${source}\""
               " KeyPath=\"yes\">${shortcut}</File>\n${indent}</Component>\n")
        set(component_refs "${component_refs}      <ComponentRef Id=\"${id}\" />\n")
    endforeach()
    set(component_refs "${component_refs}" PARENT_SCOPE)
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()
add_folder("" "          " DRILL_MSI_DIRECTORIES)
string(REGEX REPLACE "\n$" "" DRILL_MSI_DIRECTORIES "${DRILL_MSI_DIRECTORIES}")
string(REGEX REPLACE "\n$" "" DRILL_MSI_COMPONENT_REFS "${component_refs}")

set(DRILL_MSI_NAME "${name}")
set(DRILL_MSI_VERSION ${VERSION})
set(DRILL_MSI_UPGRADE_CODE ${upgrade_code})
set(DRILL_MSI_MANUFACTURER "Multiplication drill developers")
# The summary's texts are in English: msitools stores them as UTF-8 in a summary it marks as
# codepage 1252, which Windows would show garbled for any other letters.
set(DRILL_MSI_SUBJECT "Multiplication table drill")
set(DRILL_MSI_COMMENTS "The multiplication table drill, in Russian, for every user of the computer")
set(downgrade_message "Уже установлена более новая версия программы «${name}».")
set(DRILL_MSI_DOWNGRADE_MESSAGE "${downgrade_message}")
# wixl takes its sources relative to the folder it runs in.
file(COPY_FILE ${source_dir}/assets/icon/project1.ico ${work}/project1.ico)
set(DRILL_MSI_ICON project1.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package.wxs.in ${work}/package.wxs @ONLY)

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${work} RESULT_VARIABLE failed
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
    # wixl passes over what it does not know with a warning only: that is a failure here.
    if(failed OR out MATCHES "WARNING|unimplemented")
        message(FATAL_ERROR "make-msi.cmake: ${ARGN} failed:\n${out}")
    endif()
endfunction()
set(package ${work}/package.msi)
run(${wixl_path} --arch x64 --output ${package} ${work}/package.wxs)

file(WRITE ${work}/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
run(${msibuild_path} ${package} -i ${work}/_ForceCodepage.idt)
# table|column|row|value: the texts to store, and then to read back.
set(program_target "[#Project1.exe]")
set(texts
    "Property|Value|Property='ProductName'|${name}"
    "Directory|DefaultDir|Directory='INSTALLDIR'|${short_name}|${name}"
    "Shortcut|Name|Shortcut='StartMenu'|${short_name}|${name}"
    # A plain shortcut to the program rather than wixl's advertised one.
    "Shortcut|Target|Shortcut='StartMenu'|${program_target}"
    "LaunchCondition|Description|Condition='NOT WIX_DOWNGRADE_DETECTED'|${downgrade_message}")
foreach(entry ${texts})
    string(REPLACE "|" ";" fields "${entry}")
    list(POP_FRONT fields table column condition)
    list(JOIN fields "|" value)
    run(${msibuild_path} ${package}
        -q "UPDATE `${table}` SET `${column}`='${value}' WHERE ${condition}")
endforeach()

# The product code is new at every build, so a rebuild of the same version is a new product as
# well: the older products removed are those up to and including this version (the attribute
# 0x200, "VersionMaxInclusive"), not only those before it. The versions are part of the table's
# key, so the row is imported anew rather than updated.
execute_process(COMMAND ${msiinfo_path} export ${package} Upgrade OUTPUT_VARIABLE upgrade
                RESULT_VARIABLE failed)
string(REPLACE "\t1\t\tWIX_UPGRADE_DETECTED" "\t513\t\tWIX_UPGRADE_DETECTED" inclusive "${upgrade}")
if(failed OR inclusive STREQUAL upgrade)
    message(FATAL_ERROR "make-msi.cmake: unexpected Upgrade table from wixl:\n${upgrade}")
endif()
file(WRITE ${work}/Upgrade.idt "${inclusive}")
run(${msibuild_path} ${package} -i ${work}/Upgrade.idt)

# The summary: the subject, the publisher, and 64-bit with no language of its own (0), so
# that Group Policy offers it on computers of any display language. The package code is kept.
# (A semicolon would split an argument passed on through run().)
execute_process(COMMAND ${msibuild_path} ${package} -s "${DRILL_MSI_SUBJECT}"
                        "${DRILL_MSI_MANUFACTURER}" [[x64;0]] RESULT_VARIABLE failed)
execute_process(COMMAND ${msiinfo_path} suminfo ${package} OUTPUT_VARIABLE summary)
if(failed OR NOT summary MATCHES "Template: x64;0\n"
   OR summary MATCHES "Revision number[^\n]*: 0\n" OR summary MATCHES "[^ -~\t\r\n]")
    message(FATAL_ERROR "make-msi.cmake: the summary is not as meant "
                        "(an ASCII subject, x64;0, a package code):\n${summary}")
endif()

# What wixl lost must now read back as it was meant.
foreach(entry ${texts})
    string(REPLACE "|" ";" fields "${entry}")
    list(POP_FRONT fields table column)
    list(POP_FRONT fields)
    list(JOIN fields "|" value)
    execute_process(COMMAND ${msiinfo_path} export ${package} ${table} OUTPUT_VARIABLE rows)
    string(FIND "${rows}" "\t${value}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "make-msi.cmake: ${table}.${column} is not \"${value}\":\n${rows}")
    endif()
endforeach()

file(RENAME ${package} ${OUTPUT})
file(REMOVE_RECURSE ${work})
message(STATUS "Windows Installer package: ${OUTPUT}")
