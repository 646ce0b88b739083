#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Runs tovarin_startup_bench in turns and prints the median time to first paint of each window.
# Usage: tools/startup_bench.sh BENCH_BINARY [RUNS]   (QT_QPA_PLATFORM is left as you set it)
set -euo pipefail
bench=${1:?usage: startup_bench.sh BENCH_BINARY [RUNS]}
runs=${2:-21}
kinds=$("$bench" count 2>/dev/null)
echo "controls: $kinds"
declare -A times process
for ((i = 0; i < runs; i++)); do
  for mode in "main" "main --loaded" "bare $kinds" "bare $kinds --hidden-pages" "about"; do
    # shellcheck disable=SC2086
    line=$("$bench" $mode 2>/dev/null)
    name=${line%% *}
    ms=$(sed -n 's/.* window=\([0-9.]*\).*/\1/p' <<<"$line")
    times[$name]+="$ms "
    process[$name]+="$(sed -n 's/.* process=\([0-9.]*\).*/\1/p' <<<"$line") "
  done
done
median() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "time to first paint (window: from building the window; process: from the start of main)"
for name in main main-loaded bare bare-hidden about; do
  printf '%-12s window median %6.2f ms (min %6.2f)   process median %6.2f ms\n' "$name" \
    "$(median "${times[$name]}")" "$(tr ' ' '\n' <<<"${times[$name]}" | grep -v '^$' | sort -g | head -1)" \
    "$(median "${process[$name]}")"
done
m=$(median "${times[main-loaded]}"); b=$(median "${times[bare]}")
awk -v m="$m" -v b="$b" 'BEGIN { printf "main-loaded / bare = %.2f\n", m / b }'
m=$(median "${times[main]}"); b=$(median "${times[bare-hidden]}")
awk -v m="$m" -v b="$b" 'BEGIN { printf "main / bare-hidden = %.2f\n", m / b }'
m=$(median "${process[main-loaded]}"); b=$(median "${process[bare]}")
awk -v m="$m" -v b="$b" 'BEGIN { printf "process: main-loaded / bare = %.2f\n", m / b }'
