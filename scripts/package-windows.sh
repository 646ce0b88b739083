#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Makes the zip of the command-line tools for Windows: cross-builds them in build/windows (as
# scripts/test-windows.sh does) and packs tovarin-inspect.exe, tovarin-edit.exe, LICENSE.txt and
# README.txt, the text files with Windows line ends.
# Usage: scripts/package-windows.sh    (writes build/windows/tovarin32-cli-VERSION-win64.zip)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
"$root/scripts/install-deps.sh" windows
. "$root/scripts/cache.sh"
cd "$root"

# The version as the program shows it: the package's version without its "~" (1.10.16~pr2 is
# 1.10.16pr2).
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$root/packaging/changelog" | tr -d '~')
[ -n "$version" ] || { echo "no version in packaging/changelog" >&2; exit 1; }

[ -f "$build/CMakeCache.txt" ] || cmake --preset windows
cmake --build --preset windows -j"$(nproc)" --target tovarin-inspect tovarin-edit

name="tovarin32-cli-$version-win64"
stage="$build/zip/$name"
rm -rf "$build/zip" "$build/$name.zip"
mkdir -p "$stage"
for tool in tovarin-inspect tovarin-edit; do
  x86_64-w64-mingw32-strip -o "$stage/$tool.exe" "$build/cli/$tool.exe"
done
sed 's/\r*$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
sed 's/\r*$/\r/' "$root/packaging/windows/README.txt" >"$stage/README.txt"

# The same zip from the same sources: every file dated at the last commit, no extra fields.
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
find "$build/zip" -exec touch -h -d "@$stamp" {} +
(cd "$build/zip" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$build/$name.zip")
echo "$build/$name.zip"
