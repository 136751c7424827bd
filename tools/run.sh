#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" build
cmake -S "$root" -B "$root/build" -DDRILL_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)"
program="$root/build/app/Project1"
if [[ ! -x $program ]]; then
    echo "run: the drill core is built, but there is no window program to start yet." >&2
    exit 1
fi
exec "$program"
