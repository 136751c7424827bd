#!/usr/bin/env bash
# Builds the fuzzers with clang (once per build folder) and runs one of them for a bounded
# time on a copy of its committed seed corpus; any finding fails the run.
# Usage: run-fuzzer.sh BUILD_DIR NAME SECONDS
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$1" name="$2" seconds="$3"

if ! command -v clang++ >/dev/null; then
    echo "run-fuzzer: clang++ is not installed" >&2
    exit 1
fi
(
    flock 9
    cmake -S "$here/project" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "$(nproc)" >/dev/null
) 9>"$build.lock"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$here/corpus/$name/." "$work/"
cd "$work"
status=0
"$build/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/finding-$name-" -print_final_stats=1 "$work" >"$work.log" 2>&1 ||
    status=$?
if [[ $status -ne 0 ]]; then
    tail -n 60 "$work.log"
    echo "run-fuzzer: $name found a fault (exit $status); the input is kept as $build/finding-$name-*"
else
    grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|INFO: seed corpus)" "$work.log" || true
fi
rm -f "$work.log"
exit "$status"
