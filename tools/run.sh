#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" build
cmake -S "$root" -B "$root/build" -DDRILL_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)"
exec "$root/build/app/Project1"
