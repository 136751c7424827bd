#!/usr/bin/env bash
# The start-up benchmark: installs what it needs, builds the program and its two floors, the
# main page built plainly and a bare Qt window (RelWithDebInfo, the same flags for all), and
# measures them in interleaved rounds. Takes about twenty minutes; arguments go to
# run-benchmark.py (--smoke for a quick look, --two-cores to keep the programs to two
# processors, --gtk-theme for the start alone, with and without Qt's GTK theme under GNOME).
#
# bench/run.sh --wine measures the Windows program under wine instead, against the two floors
# cross-built with the same Qt and flags (Release, as shipped): time to map, to first complete
# paint, Pss, and the graphics libraries a start loads. Further arguments go to
# run-wine-benchmark.py (--smoke, --rounds N).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
wine=false
if [[ ${1:-} == --wine ]]; then
    wine=true
    shift
fi
groups=(build test)
$wine && groups+=(windows)
"$root/tools/install-deps.sh" "${groups[@]}"
build="${DRILL_BENCH_BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRILL_BUILD_TESTS=OFF \
    -DDRILL_BUILD_BENCHMARK=ON >/dev/null
# The private X session comes from the tests' harness, the package tests/harness.
export PYTHONPATH="$root/tests${PYTHONPATH:+:$PYTHONPATH}" PYTHONDONTWRITEBYTECODE=1
if $wine; then
    cmake --build "$build" -j "$(nproc)" --target startup_probe
    qt=$("$root/tools/windows/build-qt.sh")
    windows="$build-windows"
    "$qt/bin/qt-cmake" -S "$root" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDRILL_BUILD_TESTS=OFF -DDRILL_BUILD_BENCHMARK=ON >/dev/null
    cmake --build "$windows" --parallel "$(nproc)" --target Project1 bench_floor bench_plain_page
    exec python3 "$root/bench/run-wine-benchmark.py" --probe "$build/bench/startup_probe" \
        --program "$windows/app/Project1.exe" --floor "$windows/bench/bench_floor.exe" \
        --plain-page "$windows/bench/bench_plain_page.exe" \
        --results "$build/bench-results-wine.txt" "$@"
fi
cmake --build "$build" -j "$(nproc)" --target Project1 startup_probe bench_floor \
    bench_plain_page jpeg_decode_log ticker_start_log bench_reader_floor
exec python3 "$root/bench/run-benchmark.py" --probe "$build/bench/startup_probe" \
    --decode-log "$build/bench/jpeg_decode_log.so" --ticker-log "$build/bench/ticker_start_log.so" \
    --program "$build/app/Project1" --floor "$build/bench/bench_floor" \
    --plain-page "$build/bench/bench_plain_page" --reader-floor "$build/bench/bench_reader_floor" \
    --build-type RelWithDebInfo \
    --results "$build/bench-results.txt" "$@"
