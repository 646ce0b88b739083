#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Fuzzes the savefile load and save: builds the fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz, writes the seed savefiles, and runs it for the given
# number of seconds. Fails on any crash, hang, leak, sanitizer report or broken save check; the
# input that caused it is left in build/fuzz/artifacts.
# Usage: scripts/fuzz.sh [SECONDS]   (default 120; 0 runs the seeds and the kept corpus once)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DTOVARIN_BUILD_FUZZERS=ON -DTOVARIN_BUILD_GUI=OFF -DTOVARIN_BUILD_TESTS=OFF -DTOVARIN_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target tovarin_fuzz_load tovarin_fuzz_seeds

seeds="$build/seeds"
corpus="$build/corpus"  # what the fuzzer found worth keeping; grows from run to run
artifacts="$build/artifacts"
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
