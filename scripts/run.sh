#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Sets everything up on a Debian 12 machine, builds the editor and the command-line tools, and
# starts the editor.
# Usage: scripts/run.sh [SAVEFILE.svg]
#        scripts/run.sh --demo    opens a demo character, written to a fresh file in the temporary folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run
. "$root/scripts/cache.sh"

build="$root/build/release"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)")

args=()
if [ "${1:-}" = "--demo" ]; then
  demo=$(mktemp --tmpdir tovarin-demo-XXXXXX.svg)
  "$build/tools/tovarin_make_demo" "$demo"
  echo "Demo character: $demo"
  args+=("$demo")
elif [ $# -gt 0 ]; then
  args+=("$(realpath -- "$1")")
fi
# The About dialog finds its music next to the program in the build folder.
exec "$build/app/tovarin32" "${args[@]}"
