#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Fuzzes the savefile load and save: builds the fuzzer in the sanitizer build (build/sanitize:
# clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, configured by its preset
# when absent), writes the seed savefiles, and runs it for the given number of seconds. Fails on any
# crash, hang, leak, sanitizer report or broken save check; the input that caused it is left in
# build/sanitize/fuzz/artifacts.
# Usage: scripts/fuzz.sh [SECONDS]   (default 120; 0 runs the seeds and the kept corpus once)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
. "$root/scripts/cache.sh"
cd "$root"

build="$root/build/sanitize"
[ -f "$build/CMakeCache.txt" ] || cmake --preset sanitize
cmake --build --preset sanitize --target tovarin_fuzz_load tovarin_fuzz_seeds

work="$build/fuzz"
seeds="$work/seeds"
corpus="$work/corpus"  # what the fuzzer found worth keeping; grows from run to run
artifacts="$work/artifacts"
rm -rf "$seeds"
mkdir -p "$corpus" "$artifacts"
"$build/fuzz/tovarin_fuzz_seeds" "$seeds"

# The tables lie up to 200000 bytes into a file: the fixed blocks end at 34128, the Weapon Skills
# search starts at 94208.
options=(-max_len=200000 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
         -dict="$root/fuzz/savefile.dict" -artifact_prefix="$artifacts/")
if [ "$seconds" -eq 0 ]; then
  options+=(-runs=0)
else
  options+=(-max_total_time="$seconds")
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/fuzz/tovarin_fuzz_load" "${options[@]}" "$corpus" "$seeds"
