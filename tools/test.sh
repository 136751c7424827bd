#!/usr/bin/env bash
# Installs what is missing (test tools included), builds everything and runs the whole suite:
# the Linux program's suites, then the Windows program's, cross-built here and run under wine.
# Any compiler warning in the project's own code fails it, in the test build and in the
# README's release build alike; the release build makes only the programs, not the tests.
# Every suite runs even when an earlier one fails; the command fails if any test failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" build test art windows
build="${DRILL_TEST_BUILD_DIR:-$root/build-test}"
release="${DRILL_RELEASE_BUILD_DIR:-$root/build-release-check}"
export DRILL_WINDOWS_BUILD_DIR="${DRILL_WINDOWS_BUILD_DIR:-$root/build-windows}"
failed=0

cmake -S "$root" -B "$build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON ${DRILL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release -DDRILL_BUILD_TESTS=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$release" -j "$(nproc)"
(cd "$build" && ctest --output-on-failure -j "$(nproc)") || failed=1

# A new wine prefix for each run, made by the first program that wine starts.
wine_dir="$DRILL_WINDOWS_BUILD_DIR/wine"
"$root/tools/windows/wine-run.sh" --dir="$wine_dir" --stop
rm -rf "$wine_dir"
"$root/tools/windows/build.sh" --tests
(cd "$DRILL_WINDOWS_BUILD_DIR" && ctest --output-on-failure -j "$(nproc)") || failed=1

if [[ $failed -ne 0 ]]; then
    echo "test: some tests failed; see above" >&2
fi
exit "$failed"
