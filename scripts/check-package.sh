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
  # Every process this script started, by its id: asked to end, then made to.
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for _ in $(seq 1 20); do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break
    sleep 0.25
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
step() { echo "--- $*"; }
# No session bus to autolaunch for anything started here: a D-Bus daemon started under strace
# would keep strace alive for good. The address is set, to a socket that does not exist, so
# nothing is launched.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus"
# A step that can wait (a display, a window, a process) fails after this many seconds, with its name.
bounded() {
  local limit=$1 name=$2
  shift 2
  timeout -k 10 "$limit" "$@" || { echo "step timed out or failed after at most ${limit}s: $name" >&2; return 1; }
}

step "lintian: no errors"
bounded 600 lintian lintian --fail-on error "$deb"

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
bounded 60 desktop-file-validate desktop-file-validate "$usr/share/applications/tovarin32.desktop"
bounded 120 appstreamcli appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml

step "the unpacked inspector reads a savefile"
"$root/build/package/tools/tovarin_make_demo" "$scratch/demo.svg"
"$usr/games/tovarin-inspect" "$scratch/demo.svg" > "$scratch/demo.json"
grep -q '"name": "Demo"' "$scratch/demo.json"
grep -q '"EquipmentCount": 12' "$scratch/demo.json"

step "the unpacked editor, started from /, shows its window and opens the packaged music"
exec 3< <(exec timeout -k 5 300 Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$scratch/xvfb.log")
pids+=($!)
read -r -t 30 display <&3 || { echo "Xvfb did not start within 30 s" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
(cd / && exec timeout -k 5 180 strace -f -qq -e trace=openat -o "$scratch/trace" "$usr/games/tovarin32") &
editor=$!
pids+=("$editor")
window=$(bounded 60 "the editor's window appears" xdotool search --sync --name '^Tovarin-32$' | head -n 1)
[ -n "$window" ] || { echo "the editor's window did not appear" >&2; exit 1; }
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
editorPid=$(timeout 10 xdotool getwindowpid "$window" || true)
[ -n "$editorPid" ] && pids+=("$editorPid") && kill "$editorPid" 2>/dev/null || true
# strace ends with the editor; the wait is bounded all the same.
for _ in $(seq 1 60); do
  kill -0 "$editor" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$editor" 2>/dev/null; then
  echo "the editor (or strace) had not ended 30 s after it was told to; stopping it" >&2
  kill -KILL "$editor" 2>/dev/null || true
fi
wait "$editor" 2>/dev/null || true

step "the savefile type in a MIME database of its own"
mkdir -p "$scratch/mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$usr/share/mime/packages/tovarin32.xml" "$scratch/mime/mime/packages/"
bounded 120 update-mime-database update-mime-database "$scratch/mime/mime"
cat > "$scratch/image.svg" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>
SVG
typeOf() {
  XDG_DATA_HOME="$scratch/mime" XDG_DATA_DIRS="$scratch/mime" timeout 60 gio info -a standard::content-type "$1" |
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
