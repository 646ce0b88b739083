# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# The stages of the test scripts and CI, sourced by them: `stage LIMIT NAME COMMAND...` says NAME,
# runs COMMAND within LIMIT (as `timeout` reads it) and says how long it took. A stage that fails or
# runs out of time ends the script with its exit code and its name, so that a hang is a failure
# that names the stage, never a run that eats the whole time. Its lines start with $stage_mark
# ("===" unless the script sets it).
stage() {
  local limit=$1 name=$2 mark=${stage_mark:-===}
  shift 2
  echo "$mark $name"
  local started=$SECONDS
  timeout -k 30 "$limit" "$@" || {
    local code=$?
    if [ "$code" = 124 ] || [ "$code" = 137 ]; then echo "$mark timed out after $limit: $name" >&2; else echo "$mark failed: $name" >&2; fi
    exit "$code"
  }
  echo "$mark done in $((SECONDS - started)) s: $name"
}
