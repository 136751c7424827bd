#!/usr/bin/env bash
# Installs what is missing (test tools included), builds everything and runs the whole suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" build test
build="${DRILL_TEST_BUILD_DIR:-$root/build-test}"
cmake -S "$root" -B "$build" ${DRILL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
