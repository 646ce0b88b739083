# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# What a build on this machine did before is not done again. Sourced by every build script, with
# $root set to the clone: the one place that says where the caches live and how big they may grow.
#   - the compiler cache (ccache, for every build: gcc, clang and MinGW), with the clone as its
#     base folder, so that a clone in another folder hits the same entries;
#   - clang-tidy's results, one entry per source file (scripts/clang-tidy-cached.py).
# TOVARIN_NO_CACHE=1 turns both off (neither is read nor written), so the time from nothing can be
# measured on any machine. TOVARIN_CACHE_DIR moves them (default: ~/.cache/tovarin32-build).
: "${root:?cache.sh needs \$root, the clone}"
TOVARIN_CACHE_DIR=${TOVARIN_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tovarin32-build}
export TOVARIN_CACHE_DIR
export CCACHE_DIR="$TOVARIN_CACHE_DIR/ccache"
export CCACHE_MAXSIZE=6G
export CCACHE_BASEDIR="$root"
# The build folder is not part of an entry's key: the same source in another clone is the same entry.
export CCACHE_NOHASHDIR=1
export TOVARIN_TIDY_CACHE="$TOVARIN_CACHE_DIR/clang-tidy"
if [ "${TOVARIN_NO_CACHE:-0}" = 1 ]; then
  export CCACHE_DISABLE=1
else
  unset CCACHE_DISABLE
fi
