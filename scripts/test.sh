#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Sets everything up on a Debian 12 machine, builds the editor and the tests, and runs them.
# Usage: scripts/test.sh [--full]
#   --full  also checks the layout of every C++ file (.clang-format), runs clang-tidy over the program's sources (.clang-tidy), many more random editing
#           sessions and random files through the table searches, the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a
#           bounded fuzzing run (what CI does)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
full=0
[ "${1:-}" = "--full" ] && full=1

# Each stage has a time limit of its own. No session bus is started for anything the tests run (the
# address is set, to a socket that does not exist).
. "$root/scripts/stage.sh"
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tovarin-no-session-bus"

stage 20m "installing what the tests need" "$root/scripts/install-deps.sh" test
jobs=$(nproc)

build="$root/build/test"
stage 5m "configuring" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVARIN_WERROR=ON
stage 40m "building" cmake --build "$build" -j"$jobs"
stage 20m "the tests" ctest --test-dir "$build" --output-on-failure -j"$jobs"

if [ "$full" = 1 ]; then
  # Every tracked C++ file is laid out as .clang-format says.
  (cd "$root" && if git rev-parse --git-dir >/dev/null 2>&1; then git ls-files -z '*.cpp' '*.h'; else
     find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; fi |
     xargs -0 clang-format-14 --style=file --dry-run --Werror) || {
    echo "=== failed: the layout (format a file with: clang-format-14 --style=file -i FILE)" >&2
    exit 1
  }

  # The program's own sources, not the generated ones; any finding fails.
  stage 35m "clang-tidy" run-clang-tidy -p "$build" -j"$jobs" -quiet \
    "^$root/(savefile|ui|editor|dialogs|app|cli|tools|tests|bench|fuzz)/.*\.cpp\$"

  # Thousands of random files through the table searches, compared with the reference searches,
  # and a sparse file of more than 2 GiB on disk.
  TOVARIN_SEARCH_ROUNDS=3000 stage 15m "3000 random files through the table searches" ctest --test-dir "$build" --output-on-failure -R '^core_table_search_test'

  # Many more random editing sessions than the normal run.
  TOVARIN_SESSION_SEEDS=300 stage 15m "300 random editing sessions" ctest --test-dir "$build" --output-on-failure -R '^gui_random_sessions_test$'

  san="$root/build/sanitize"
  stage 5m "configuring the sanitizer build" cmake -S "$root" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVARIN_SANITIZE=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  stage 40m "the sanitizer build" cmake --build "$san" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
    stage 25m "the tests under the sanitizers" ctest --test-dir "$san" --output-on-failure -j"$jobs"
  if [ -x "$root/scripts/fuzz.sh" ]; then
    stage 20m "fuzzing" "$root/scripts/fuzz.sh" 120
  fi
fi
