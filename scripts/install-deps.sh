#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Installs the Debian packages Tovarin-32 needs, only those that are missing.
# Usage: scripts/install-deps.sh [run|package|test|windows]
#   run      what building and running the editor needs
#   package  also what building the Debian package needs
#   test     also what the tests and the package checks need
#   windows  what the Windows cross-build, its tests under Wine and its zip need (nothing else)
set -euo pipefail

mode=${1:-run}
if [ "$mode" = windows ]; then
  packages=(cmake ninja-build ccache g++ g++-mingw-w64-x86-64-posix googletest nlohmann-json3-dev wine wine64 zip unzip)
else
  packages=(
    cmake ninja-build ccache lld g++ pkg-config libssl-dev
    qt6-base-dev qt6-svg-dev libqt6svg6
    libfluidsynth-dev timgm6mb-soundfont
    nlohmann-json3-dev
    fonts-dejavu-core fonts-wine fonts-klaudia-berenika
  )
fi
if [ "$mode" = package ] || [ "$mode" = test ]; then
  packages+=(dpkg-dev file help2man)
fi
if [ "$mode" = test ]; then
  packages+=(googletest libgtest-dev libbenchmark-dev clang clang-tidy clang-format-14 libclang-rt-14-dev qt6-base-private-dev)
  packages+=(lintian desktop-file-utils appstream shared-mime-info libglib2.0-bin xvfb xdotool strace)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
