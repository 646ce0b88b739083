#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Checks a built Debian package the way a user meets it: lintian, the desktop entry and AppStream
# file, the unpacked programs (the inspector reads a savefile; the editor, started from / on a
# virtual display, shows its window and plays the music from the package), and the savefile type
# in a MIME database of its own.
# Usage: scripts/check-package.sh build/package/tovarin32_VERSION_ARCH.deb
set -euo pipefail

deb=$(realpath -- "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d --tmpdir tovarin-package-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
step() { echo "--- $*"; }

step "lintian: no errors"
lintian --fail-on error "$deb"

step "unpacked into $scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
for file in games/tovarin32 games/tovarin-inspect games/tovarin-edit \
            share/tovarin32/danse.mid share/applications/tovarin32.desktop \
            share/icons/hicolor/64x64/apps/tovarin32.png share/icons/hicolor/scalable/apps/tovarin32.svg \
            share/mime/packages/tovarin32.xml share/metainfo/example.tovarin32.Tovarin32.metainfo.xml \
            share/man/man1/tovarin32.1.gz share/man/man1/tovarin-inspect.1.gz share/man/man1/tovarin-edit.1.gz \
            share/doc/tovarin32/copyright share/doc/tovarin32/changelog.gz; do
  [ -f "$usr/$file" ] || { echo "missing from the package: /usr/$file" >&2; exit 1; }
done

step "desktop entry and AppStream metadata"
desktop-file-validate "$usr/share/applications/tovarin32.desktop"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml

step "the unpacked inspector reads a savefile"
"$root/build/package/tools/tovarin_make_demo" "$scratch/demo.svg"
"$usr/games/tovarin-inspect" "$scratch/demo.svg" > "$scratch/demo.json"
grep -q '"name": "Demo"' "$scratch/demo.json"
grep -q '"EquipmentCount": 12' "$scratch/demo.json"

step "the unpacked editor, started from /, shows its window and opens the packaged music"
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$scratch/xvfb.log")
pids+=($!)
read -r -t 30 display <&3 || { cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
(cd / && exec strace -f -qq -e trace=openat -o "$scratch/trace" "$usr/games/tovarin32") &
pids+=($!)
window=$(timeout 60 xdotool search --sync --name '^Tovarin-32$' | head -n 1)
echo "main window $window"
music="$usr/share/tovarin32/danse.mid"
for _ in $(seq 1 120); do
  grep -qF "\"$music\"" "$scratch/trace" && break
  sleep 0.5
done
if ! grep -F "\"$music\"" "$scratch/trace" | grep -v ENOENT; then
  echo "the editor never opened $music; what it looked for:" >&2
  grep -F danse.mid "$scratch/trace" >&2 || true
  exit 1
fi
kill "$(xdotool getwindowpid "$window")"
wait "${pids[1]}" || true

step "the savefile type in a MIME database of its own"
mkdir -p "$scratch/mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$usr/share/mime/packages/tovarin32.xml" "$scratch/mime/mime/packages/"
update-mime-database "$scratch/mime/mime"
cat > "$scratch/image.svg" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>
SVG
typeOf() {
  XDG_DATA_HOME="$scratch/mime" XDG_DATA_DIRS="$scratch/mime" gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
expect() {
  local got
  got=$(typeOf "$1")
  echo "$1: $got"
  [ "$got" = "$2" ] || { echo "expected $2" >&2; exit 1; }
}
expect "$scratch/demo.svg" application/x-ulvane-savefile
expect "$scratch/image.svg" image/svg+xml

echo "The package passes its checks."
