#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to window shown and resident memory after start, for the built program on an
# Xvfb display with COM1 on a pseudo-terminal. Prints each run and the median, and the
# ratio to the targets (0.10 s, 60 MB).
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
binary=$(realpath "$build/velmora")
source "$(dirname "$0")/../scripts/xvfb-session.sh"

times=()
rss=()
for run in $(seq "$runs"); do
    start=$(date +%s.%N)
    VELMORA_COM1=$com1 "$binary" &
    app=$!
    until xdotool search --onlyvisible --name '^VelmoraV1.2$' >/dev/null 2>&1; do sleep 0.002; done
    end=$(date +%s.%N)
    sleep 0.3
    times+=("$(echo "$end - $start" | bc)")
    rss+=("$(awk '/VmRSS/ {print $2}' "/proc/$app/status")")
    kill "$app"
    wait "$app" 2>/dev/null || true
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
t=$(median "${times[@]}")
m=$(median "${rss[@]}")
echo "start-up to window shown, s: ${times[*]}"
echo "resident memory after start, kB: ${rss[*]}"
printf 'median start-up %.3f s = %.2f x the 0.10 s target\n' "$t" "$(echo "$t / 0.10" | bc -l)"
printf 'median memory %.1f MB = %.2f x the 60 MB target\n' "$(echo "$m / 1024" | bc -l)" \
    "$(echo "$m / 1024 / 60" | bc -l)"
