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
    # A pair of its own for each run: the shared one ends when the first program closes it.
    socat pty,raw,echo=0,link="$work/com$run" pty,raw,echo=0,link="$work/board$run" &
    pids+=($!)
    for _ in $(seq 300); do [ -e "$work/com$run" ] && break; sleep 0.1; done
    [ -e "$work/com$run" ] || fail "no pseudo-terminal after 30 s"
    start=$(date +%s.%N)
    VELMORA_COM1=$work/com$run "$binary" &
    app=$!
    # Looked for every 2 ms, for the time's precision; given up after 30 s.
    until xdotool search --onlyvisible --name '^VelmoraV1.2$' >/dev/null 2>&1; do
        (($(echo "$(date +%s.%N) - $start > 30" | bc))) && fail "no window after 30 s"
        sleep 0.002
    done
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
    # Memory once the first paint is over: the same in three samples 50 ms apart (10 s at most).
    last=0
    same=0
    for _ in $(seq 200); do
        now=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$now
        [ "$same" -ge 2 ] && break
        sleep 0.05
    done
    rss+=("$last")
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
