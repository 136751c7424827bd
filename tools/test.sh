#!/usr/bin/env bash
# Installs what is missing (test tools included), builds everything and runs the whole suite.
# Any compiler warning in the project's own code fails it, in the test build and in the
# README's release build alike; the release build makes only the programs, not the tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" build test
build="${DRILL_TEST_BUILD_DIR:-$root/build-test}"
release="${DRILL_RELEASE_BUILD_DIR:-$root/build-release-check}"
cmake -S "$root" -B "$build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON ${DRILL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release -DDRILL_BUILD_TESTS=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$release" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
