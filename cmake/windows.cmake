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

# The program draws with Qt's raster engine alone, yet Qt's code refers to Direct3D (its
# Direct3D 11 renderer, and the graphics card it asks Direct3D 9 for before placing an OpenGL
# window), and a library a program imports is loaded at every start, under wine the OpenGL
# driver with it. These are linked as delay-loaded instead, in place of mingw's import
# libraries of the same names: each is loaded the first time one of its functions is called,
# which a raster program never does.
find_program(DRILL_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
set(DRILL_DELAY_LOADED_DIR ${CMAKE_BINARY_DIR}/delay-loaded)
file(MAKE_DIRECTORY ${DRILL_DELAY_LOADED_DIR})
foreach(library_and_functions
        "d3d9:Direct3DCreate9" "d3d11:D3D11CreateDevice" "dxgi:CreateDXGIFactory1,CreateDXGIFactory2")
    string(REPLACE ":" ";" parts ${library_and_functions})
    list(GET parts 0 library)
    list(GET parts 1 functions)
    string(REPLACE "," "\n" exports ${functions})
    set(definition ${DRILL_DELAY_LOADED_DIR}/${library}.def)
    file(WRITE ${definition}.new "LIBRARY ${library}.dll\nEXPORTS\n${exports}\n")
    file(COPY_FILE ${definition}.new ${definition} ONLY_IF_DIFFERENT)
    set(import_library ${DRILL_DELAY_LOADED_DIR}/lib${library}.a)
    if(NOT EXISTS ${import_library} OR ${definition} IS_NEWER_THAN ${import_library})
        execute_process(COMMAND ${DRILL_DLLTOOL} --input-def ${definition}
                                --dllname ${library}.dll --output-delaylib ${import_library}
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
# Searched before mingw's own folder.
add_link_options(-L${DRILL_DELAY_LOADED_DIR})
