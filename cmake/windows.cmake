# The Windows build, cross-compiled here with mingw-w64 against a static Qt
# (tools/windows/build.sh).

# The folders that build for Windows, and the test suites that run under wine. The benchmark
# watches X11 windows, and the tools serve the Linux desktop.
set(DRILL_WINDOWS_FOLDERS ui app assets packaging)
set(DRILL_WINDOWS_TEST_SUITES drill ui app wine windows)

# One self-contained program file: the C and C++ runtimes and winpthreads are linked in, as
# Qt is; the release program is stripped.
add_link_options(-static $<$<CONFIG:Release>:-s>)

# Cross-built programs (the test suites, and GoogleTest's listing of their cases at build time)
# run under wine, in a prefix of this build's own.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(DRILL_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh --dir=${DRILL_WINE_DIR})
endif()
