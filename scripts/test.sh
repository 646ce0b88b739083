#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Sets everything up on a Debian 12 machine, builds the editor and the tests, and runs them.
# Usage: scripts/test.sh [--full]
#   --full  also checks the layout of every C++ file (.clang-format), runs clang-tidy over the program's sources (.clang-tidy), many more random editing
#           sessions and random files through the table searches, the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a
#           bounded fuzzing run (what CI does)
# The configurations are the presets of CMakePresets.json; the caches are scripts/cache.sh's.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
full=0
[ "${1:-}" = "--full" ] && full=1

# Each stage has a time limit of its own. No session bus is started for anything the tests run (the
# address is set, to a socket that does not exist).
. "$root/scripts/stage.sh"
. "$root/scripts/cache.sh"
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tovarin-no-session-bus"
cd "$root"

stage 20m "installing what the tests need" "$root/scripts/install-deps.sh" test
jobs=$(nproc)

build="$root/build/test"
stage 5m "configuring" cmake --preset test
stage 30m "building" cmake --build --preset test -j"$jobs"
stage 15m "the tests" ctest --preset test -j"$jobs"

if [ "$full" = 1 ]; then
  # Every tracked C++ file is laid out as .clang-format says.
  (cd "$root" && if git rev-parse --git-dir >/dev/null 2>&1; then git ls-files -z '*.cpp' '*.h'; else
     find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; fi |
     xargs -0 clang-format-14 --style=file --dry-run --Werror) || {
    echo "=== failed: the layout (format a file with: clang-format-14 --style=file -i FILE)" >&2
    exit 1
  }

  # The program's own sources, not the generated ones; any finding fails. A file whose result is
  # kept from an earlier run, with nothing changed that decides it, is not analysed again.
  stage 25m "clang-tidy" "$root/scripts/clang-tidy-cached.py" "$build" "$root" \
    "^$root/(savefile|ui|editor|dialogs|app|cli|tools|tests|bench|fuzz)/.*\.cpp\$" "$jobs"

  # Thousands of random files through the table searches, compared with the reference searches,
  # and a sparse file of more than 2 GiB on disk; a few hundred through the searches a processor
  # without AVX2 takes.
  TOVARIN_SEARCH_ROUNDS=3000 stage 10m "3000 random files through the table searches" \
    ctest --preset test -R '^core_table_search_test$'
  TOVARIN_SEARCH_ROUNDS=300 stage 5m "300 random files through the table searches without AVX2" \
    ctest --preset test -R '^core_table_search_test_without_avx2$'

  # Many more random editing sessions than the normal run.
  TOVARIN_SESSION_SEEDS=300 stage 10m "300 random editing sessions" ctest --preset test -R '^gui_random_sessions_test$'

  # The sanitizer build (clang at -O1 -g) holds the fuzz target too.
  stage 5m "configuring the sanitizer build" cmake --preset sanitize
  stage 30m "the sanitizer build" cmake --build --preset sanitize -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
    stage 15m "the tests under the sanitizers" ctest --preset sanitize -j"$jobs"
  stage 10m "fuzzing" "$root/scripts/fuzz.sh" 120
fi
