# Qt's own translation of its texts into Russian, qtbase_ru.qm, taken from the build host's
# Debian package qt6-translations-l10n (tools/deps/build.txt, windows.txt) for the Linux and
# the Windows build alike. Its version should be the Qt's the program is built with: a
# translation made for another Qt misses texts that Qt changed.
#
# Sets DRILL_QT_TRANSLATION (the file), DRILL_QT_TRANSLATION_PACKAGE and
# DRILL_QT_TRANSLATION_VERSION (the Debian package and its version, for the licence notes).
set(DRILL_QT_TRANSLATIONS_DIR /usr/share/qt6/translations
    CACHE PATH "Where the build host's Qt translations (qt6-translations-l10n) are")
set(DRILL_QT_TRANSLATION ${DRILL_QT_TRANSLATIONS_DIR}/qtbase_ru.qm)
set(DRILL_QT_TRANSLATION_PACKAGE qt6-translations-l10n)
if(NOT EXISTS ${DRILL_QT_TRANSLATION})
    message(FATAL_ERROR "${DRILL_QT_TRANSLATION} is missing: "
                        "install ${DRILL_QT_TRANSLATION_PACKAGE}")
endif()

find_program(DRILL_DPKG_QUERY dpkg-query REQUIRED)
execute_process(COMMAND ${DRILL_DPKG_QUERY} --showformat=\${Version} --show
                        ${DRILL_QT_TRANSLATION_PACKAGE}
                OUTPUT_VARIABLE DRILL_QT_TRANSLATION_VERSION RESULT_VARIABLE not_installed
                ERROR_QUIET)
execute_process(COMMAND ${DRILL_DPKG_QUERY} --search ${DRILL_QT_TRANSLATION}
                OUTPUT_VARIABLE owner ERROR_QUIET)
if(not_installed OR NOT owner MATCHES "^${DRILL_QT_TRANSLATION_PACKAGE}:")
    message(FATAL_ERROR "${DRILL_QT_TRANSLATION} does not come from "
                        "${DRILL_QT_TRANSLATION_PACKAGE}")
endif()
# "6.4.2-1" and "6.4.2+dfsg-1" are both Qt 6.4.2.
string(REGEX REPLACE "^([0-9]+:)?([0-9.]+).*" "\\2" translation_qt_version
       "${DRILL_QT_TRANSLATION_VERSION}")
# A point release of Qt changes few texts, so another one only warns; another minor version
# of Qt stops the build.
string(REGEX MATCH "^[0-9]+[.][0-9]+" translation_minor "${translation_qt_version}")
string(REGEX MATCH "^[0-9]+[.][0-9]+" qt_minor "${Qt6_VERSION}")
if(NOT translation_minor VERSION_EQUAL qt_minor)
    message(FATAL_ERROR "${DRILL_QT_TRANSLATION_PACKAGE} ${DRILL_QT_TRANSLATION_VERSION} is "
                        "made for Qt ${translation_qt_version}, the program is built with "
                        "Qt ${Qt6_VERSION}")
elseif(NOT translation_qt_version VERSION_EQUAL Qt6_VERSION)
    message(WARNING "${DRILL_QT_TRANSLATION_PACKAGE} ${DRILL_QT_TRANSLATION_VERSION} is made "
                    "for Qt ${translation_qt_version}, the program is built with "
                    "Qt ${Qt6_VERSION}: texts Qt changed between them stay in English")
endif()
