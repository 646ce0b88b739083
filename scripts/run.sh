#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds the editor and starts it.
# Usage: scripts/run.sh [SAVEFILE.svg]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVARIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tovarin32

args=()
if [ $# -gt 0 ]; then args+=("$(realpath -- "$1")"); fi
# The About dialog plays "danse.mid" from the current directory: start next to it.
cd "$build/app"
exec ./tovarin32 "${args[@]}"
