# The Windows build, cross-compiled here with mingw-w64 against a static Qt
# (tools/windows/build.sh).

# Every program is self-contained, the test programs as the program file: the C and C++
# runtimes and winpthreads are linked in statically, as Qt is; release programs are stripped.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)

# Cross-built programs (the test suites, and GoogleTest's listing of their cases at build time)
# run under wine, in a prefix of this build's own.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(DRILL_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh --dir=${DRILL_WINE_DIR})
endif()
