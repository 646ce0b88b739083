#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Builds the Debian package on a Debian 12 machine: installs what the build needs, configures a
# Release build in build/package (its preset in CMakePresets.json), builds it and runs CPack, which makes the whole package.
# Usage: scripts/package.sh      (writes build/package/tovarin32_VERSION_ARCH.deb)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" package
. "$root/scripts/cache.sh"
cd "$root"

build="$root/build/package"
cmake --preset package
cmake --build --preset package -j"$(nproc)"
rm -f "$build"/tovarin32_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/tovarin32_*.deb
