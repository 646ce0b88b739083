#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Cross-builds the savefile core, the command-line tools and their tests for 64-bit Windows with
# MinGW-w64, runs the tests under Wine in a fresh Wine prefix inside the build folder, compares the
# Windows tools with the Linux tools on generated savefiles, and checks the zip's programs.
# Usage: scripts/test-windows.sh
# The Linux tools it compares with are those of the test build (build/test, scripts/test.sh), which
# it configures itself only when it is absent.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
host="$root/build/test"

# Each stage has a time limit of its own.
. "$root/scripts/stage.sh"
. "$root/scripts/cache.sh"
cd "$root"

stage 20m "installing what the Windows build needs" "$root/scripts/install-deps.sh" windows
jobs=$(nproc)

stage 5m "configuring the Windows build" cmake --preset windows
stage 20m "building for Windows" cmake --build --preset windows -j"$jobs"
# The Linux tools to compare with: the test build's.
if [ ! -f "$host/CMakeCache.txt" ]; then
  stage 20m "installing what the Linux build needs" "$root/scripts/install-deps.sh" test
  stage 5m "configuring the Linux build" cmake --preset test
fi
stage 15m "the Linux tools" cmake --build --preset test -j"$jobs" --target tovarin-inspect tovarin-edit \
  tovarin_make_samples tovarin_make_demo

# Wine without a display, a sound card or questions: a 64-bit prefix of its own, no desktop menu
# entries, no offer to install Mono or Gecko, nothing it has to say. One wineserver serves every
# test while the script runs (each program then starts in a fraction of a second) and is stopped at
# the end, whatever happens.
export WINEPREFIX="$build/wine-prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
stop_wine() { WINEPREFIX="$build/wine-prefix" timeout 60 wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
stop_wine
rm -rf "$WINEPREFIX"
stage 5m "a fresh Wine prefix" wineboot -i
stage 2m "Wine settled" wineserver -w
stage 1m "a wineserver for the tests" wineserver -p
# One program alone first: the first programs of a fresh prefix start Wine's services, and two of
# them started together at that moment sometimes never exit after their work is done.
stage 2m "Wine's services started" "$root/tests/windows/wine-run" cmd /c exit

stage 15m "the tests under Wine" ctest --test-dir "$build" --output-on-failure -j"$jobs"
stage 10m "the Windows tools against the Linux tools" "$root/tests/windows/same_output.sh" "$host" "$build" \
  "$build/same-output"
stage 15m "the zip" "$root/scripts/package-windows.sh"
stage 5m "the zip's programs" "$root/tests/windows/zip_programs.sh" "$build" "$host"
