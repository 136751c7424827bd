#!/usr/bin/env bash
# Builds the Windows program and its installers, cross-compiled here, and prints where they are:
#   tools/windows/build.sh           Project1.exe, the per-user installer and the machine-wide
#                                    Windows Installer package
#   tools/windows/build.sh --tests   the same, and the test suites that ctest runs under wine;
#                                    a compiler warning in the project's own code fails it
# The build folder is build-windows/ unless DRILL_WINDOWS_BUILD_DIR names another. Installs the
# Debian packages it needs and, the first time, builds the Windows Qt (tools/windows/build-qt.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tests=OFF
warnings_fail=OFF
case ${1:-} in
"") ;;
--tests) tests=ON warnings_fail=ON ;;
*)
    echo "usage: tools/windows/build.sh [--tests]" >&2
    exit 2
    ;;
esac

groups=(build windows)
[[ $tests == ON ]] && groups+=(test)
"$root/tools/install-deps.sh" "${groups[@]}"
qt=$("$root/tools/windows/build-qt.sh")

build="${DRILL_WINDOWS_BUILD_DIR:-$root/build-windows}"
# A build folder configured against another Qt (its options or patches changed since) would
# go on finding that one through its cache; it is configured afresh.
cache="$build/CMakeCache.txt"
if [[ -f $cache ]] && ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" "$cache"; then
    echo "windows: $build was configured against another Qt; configuring it afresh" >&2
    rm -rf "$cache" "$build/CMakeFiles"
fi
"$qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDRILL_BUILD_TESTS="$tests" -DCMAKE_COMPILE_WARNING_AS_ERROR="$warnings_fail" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G NSIS >/dev/null)
cmake --build "$build" --target msi >/dev/null

for made in "$build/app/Project1.exe" "$build"/multiplication-drill-*-setup.exe \
    "$build"/multiplication-drill-*-x64.msi; do
    if [[ ! -f $made ]]; then
        echo "windows: $made was not made" >&2
        exit 1
    fi
    echo "windows: $made"
done
