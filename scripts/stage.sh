# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# The stages of the test scripts and CI, sourced by them: `stage LIMIT NAME COMMAND...` says NAME,
# runs COMMAND within LIMIT (as `timeout` reads it) and says how long it took. A stage that fails or
# runs out of time ends the script with its exit code and its name, so that a hang is a failure
# that names the stage, never a run that eats the whole time. Its lines start with $stage_mark
# ("===" unless the script sets it).
#
# Where TOVARIN_STAGE_LOG names a file, every stage, those of the scripts a stage runs included,
# adds a line to it: its depth, its time in seconds, how it ended and its name;
# `stage_table` prints them as a table (.ci/run does at its end).
stage() {
  local limit=$1 name=$2 mark=${stage_mark:-===}
  local depth=${TOVARIN_STAGE_DEPTH:-0}
  shift 2
  echo "$mark $name"
  local started=$SECONDS code=0
  TOVARIN_STAGE_DEPTH=$((depth + 1)) timeout -k 30 "$limit" "$@" || code=$?
  local took=$((SECONDS - started)) outcome=done
  if [ "$code" != 0 ]; then
    if [ "$code" = 124 ] || [ "$code" = 137 ]; then outcome="timed out after $limit"; else outcome=failed; fi
  fi
  if [ -n "${TOVARIN_STAGE_LOG:-}" ]; then
    printf '%s\t%s\t%s\t%s\t%s\n' "$depth" "$took" "$outcome" "$limit" "$name" >>"$TOVARIN_STAGE_LOG"
  fi
  if [ "$code" != 0 ]; then
    echo "$mark $outcome: $name" >&2
    exit "$code"
  fi
  echo "$mark done in $took s: $name"
}

# The stages in TOVARIN_STAGE_LOG as a table: each script's stages below the stage that ran it,
# indented, with the time each took (minutes and seconds) and its limit.
stage_table() {
  [ -n "${TOVARIN_STAGE_LOG:-}" ] && [ -s "$TOVARIN_STAGE_LOG" ] || return 0
  # A stage is logged when it ends, after the stages inside it: sort them back into the order they
  # started, each below the one that ran it.
  awk -F'\t' '
    { depth[NR] = $1; took[NR] = $2; outcome[NR] = $3; limit[NR] = $4; name[NR] = $5 }
    END {
      n = NR; top = 0
      # Children precede their parent; a parent at depth d closes every open child at depth d+1.
      for (i = 1; i <= n; i++) {
        d = depth[i]
        kids = ""
        while (top > 0 && depth[stack[top]] > d) { kids = stack[top] " " kids; top-- }
        children[i] = kids
        stack[++top] = i
      }
      printf "%-62s %9s %7s  %s\n", "stage", "took", "limit", "outcome"
      for (j = 1; j <= top; j++) show(stack[j])
    }
    function show(i,    parts, k, m, indent) {
      indent = ""
      for (k = 0; k < depth[i]; k++) indent = indent "  "
      printf "%-62s %6dm%02ds %7s  %s\n", substr(indent name[i], 1, 62), int(took[i] / 60), took[i] % 60, limit[i], outcome[i]
      m = split(children[i], parts, " ")
      for (k = 1; k <= m; k++) show(parts[k])
    }' "$TOVARIN_STAGE_LOG"
}
