#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# The Windows tools, run under Wine, against the Linux tools on the same generated savefiles:
# tovarin-inspect prints the same JSON, tovarin-edit writes the same bytes and prints the same
# summary for the same edits, and tovarin-inspect --diff reports the same differences. Every run
# is given the savefile's name only, from the savefile's folder, so the outputs hold the same path.
# Usage: tests/windows/same_output.sh LINUX_BUILD WINDOWS_BUILD WORK_FOLDER
# (Wine set up by the caller, best with a persistent wineserver: each start is then quick)
set -euo pipefail

linux=$(realpath "$1") windows=$(realpath "$2") work=$(realpath -m "$3")
wine=$(dirname "$(realpath "$0")")/wine-run
rm -rf "$work"
mkdir -p "$work/samples"
"$linux/tools/tovarin_make_samples" "$work/samples" 12
"$linux/tools/tovarin_make_demo" "$work/samples/demo.svg"
# A name beyond ASCII, which reaches the Windows tool in UTF-16.
cp "$work/samples/typical.svg" "$work/samples/Zoë Ulvane.svg"

# The same edits as a player would script them, each set on each savefile; some need a table or an
# item a savefile may lack, which both builds must refuse alike.
edits=(
  "Stats.Level=20|Background.Race=Dwarf|Intrinsics.Doomed=1|Corruption.Apish=1"
  "Skills.Two Weapon Combat=40|WeaponSkills.Unarmed fighting=5|Spells.Magic Missile / Minor Punishment.Knowledge=200|Spells[46].Effectivity=50"
  "Items[0].ObjectCode=wand of fire|Items[0].Charge=12"
  "Attributes.Strength=999|ElapsedTime.Days=3|Background.BirthdayMonth=Wolf|Background.BirthdayDay=30"
)

failures=0
# Runs "$@" in $folder; keeps its standard output, error output and exit code under $out.
run() {
  local folder=$1 out=$2
  shift 2
  set +e
  (cd "$folder" && "$@" >"$out.stdout" 2>"$out.stderr")
  echo $? >"$out.code"
  set -e
}
same() {
  local what=$1 a=$2 b=$3
  for part in code stdout stderr; do
    if ! cmp -s "$a.$part" "$b.$part"; then
      echo "differs: $what ($part)" >&2
      diff "$a.$part" "$b.$part" | head -20 >&2 || true
      failures=$((failures + 1))
    fi
  done
}

mkdir -p "$work/out" "$work/linux" "$work/windows"
compared=0
for sample in "$work"/samples/*.svg; do
  name=$(basename "$sample")
  run "$work/samples" "$work/out/linux-inspect" "$linux/cli/tovarin-inspect" "$name"
  run "$work/samples" "$work/out/windows-inspect" "$wine" "$windows/cli/tovarin-inspect.exe" "$name"
  same "tovarin-inspect $name" "$work/out/linux-inspect" "$work/out/windows-inspect"

  for k in "${!edits[@]}"; do
    IFS='|' read -r -a edit <<<"${edits[$k]}"
    cp "$sample" "$work/linux/$name"
    cp "$sample" "$work/windows/$name"
    run "$work/linux" "$work/out/linux-edit" "$linux/cli/tovarin-edit" --no-backup "$name" "${edit[@]}"
    run "$work/windows" "$work/out/windows-edit" "$wine" "$windows/cli/tovarin-edit.exe" --no-backup "$name" "${edit[@]}"
    same "tovarin-edit $name, edits $k" "$work/out/linux-edit" "$work/out/windows-edit"
    if ! cmp -s "$work/linux/$name" "$work/windows/$name"; then
      echo "differs: the bytes tovarin-edit wrote into $name, edits $k" >&2
      failures=$((failures + 1))
    fi
    cp "$sample" "$work/linux/before.svg"
    cp "$sample" "$work/windows/before.svg"
    run "$work/linux" "$work/out/linux-diff" "$linux/cli/tovarin-inspect" --diff before.svg "$name"
    run "$work/windows" "$work/out/windows-diff" "$wine" "$windows/cli/tovarin-inspect.exe" --diff before.svg "$name"
    same "tovarin-inspect --diff on $name, edits $k" "$work/out/linux-diff" "$work/out/windows-diff"
    compared=$((compared + 1))
  done
done

echo "$compared edits compared on $(ls "$work"/samples/*.svg | wc -l) savefiles; $failures differences"
[ "$failures" = 0 ]
