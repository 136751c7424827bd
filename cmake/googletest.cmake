# GoogleTest compiled by this build's own compiler from Debian's googletest sources, for the
# cross build, which cannot link the host's libgtest.
set(DRILL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
if(NOT EXISTS ${DRILL_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${DRILL_GOOGLETEST_SOURCE} "
                        "(Debian's package googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its own CMake gives the GTest::gtest and GTest::gtest_main targets the suites link.
add_subdirectory(${DRILL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)
