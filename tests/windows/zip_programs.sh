#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# The programs of the Windows zip, unpacked as a player would, run under Wine on a savefile: the
# zip holds what it should with Windows line ends, the inspector reads a savefile named beyond
# ASCII, and tovarin-edit saves an edit with a backup in the data folder.
# Usage: tests/windows/zip_programs.sh WINDOWS_BUILD LINUX_BUILD   (Wine set up by the caller)
set -euo pipefail

windows=$(realpath "$1") linux=$(realpath "$2")
wine=$(dirname "$(realpath "$0")")/wine-run
zip=$(ls "$windows"/tovarin32-cli-*-win64.zip)
work="$windows/zip-check"
rm -rf "$work"
mkdir -p "$work/savefiles" "$work/data"
unzip -q "$zip" -d "$work"
folder=$(ls -d "$work"/tovarin32-cli-*-win64)

fail() {
  echo "$*" >&2
  exit 1
}
for file in tovarin-inspect.exe tovarin-edit.exe LICENSE.txt README.txt; do
  [ -f "$folder/$file" ] || fail "the zip lacks $file"
done
[ "$(unzip -Z1 "$zip" | grep -vc '/$')" = 4 ] || fail "the zip holds more than the four files"
for text in LICENSE.txt README.txt; do
  if grep -q $'[^\r]$' "$folder/$text" || ! grep -q $'\r$' "$folder/$text"; then fail "$text has lines without CRLF"; fi
done

"$linux/tools/tovarin_make_demo" "$work/savefiles/Zoë.svg"
cp "$work/savefiles/Zoë.svg" "$work/before.svg"
cd "$work/savefiles"
"$wine" "$folder/tovarin-inspect.exe" "Zoë.svg" >"$work/inspect.json" || fail "tovarin-inspect.exe failed"
"$linux/cli/tovarin-inspect" "Zoë.svg" | cmp -s - "$work/inspect.json" || fail "tovarin-inspect.exe printed other JSON"
XDG_DATA_HOME="Z:$work/data" "$wine" "$folder/tovarin-edit.exe" "Zoë.svg" Stats.Level=20 >"$work/edit.json" ||
  fail "tovarin-edit.exe failed"
grep -q '"written": true' "$work/edit.json" || fail "tovarin-edit.exe wrote nothing"
backup=$(find "$work/data/tovarin32/backups" -type f -name '*.bak' | head -1)
[ -n "$backup" ] || fail "tovarin-edit.exe made no backup"
cmp -s "$backup" "$work/before.svg" || fail "the backup is not the savefile as it was"
cmp -s "Zoë.svg" "$work/before.svg" && fail "the savefile did not change"
echo "the zip's programs inspect and edit a savefile"
