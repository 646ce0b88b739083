#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Sets everything up on a Debian 12 machine, builds the editor and the tests, and runs them.
# Usage: scripts/test.sh [--full]
#   --full  also runs clang-tidy over the program's sources (.clang-tidy), many more random editing
#           sessions, the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a
#           bounded fuzzing run (what CI does)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
full=0
[ "${1:-}" = "--full" ] && full=1

"$root/scripts/install-deps.sh" test
jobs=$(nproc)

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVARIN_WERROR=ON
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

if [ "$full" = 1 ]; then
  # The program's own sources, not the generated ones; any finding fails.
  run-clang-tidy -p "$build" -j"$jobs" -quiet \
    "^$root/(savefile|ui|editor|dialogs|app|cli|tools|tests|bench|fuzz)/.*\.cpp\$"

  # Many more random editing sessions than the normal run.
  TOVARIN_SESSION_SEEDS=300 ctest --test-dir "$build" --output-on-failure -R '^gui_edit_session_test$'

  san="$root/build/sanitize"
  cmake -S "$root" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVARIN_SANITIZE=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  cmake --build "$san" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
    ctest --test-dir "$san" --output-on-failure -j"$jobs"
  if [ -x "$root/scripts/fuzz.sh" ]; then
    "$root/scripts/fuzz.sh" 120
  fi
fi
