#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak: random bytes at full speed through a pseudo-terminal into the real program under Xvfb
# for a while (default 30 minutes), with a user's click every few seconds (the format boxes,
# stop and resume, clear, auto-clear). Prints the program's resident memory every 10 s as a
# curve, and how fast its event loop answers (a request for the clipboard it owns, ten times a
# second): the worst answer of every 10 s and a summary. Fails if the program dies.
# Usage: scripts/soak.sh [seconds] [binary]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
binary=$(realpath "${2:-build/velmora}")
source scripts/xvfb-session.sh

VELMORA_COM1=$com1 "$binary" &
app=$!
pids+=($app)
main=$(window "^VelmoraV1.2$") || fail "main window did not appear"

# The device: random bytes as fast as the program drains them.
cat /dev/urandom >"$board" 2>/dev/null &
pids+=($!)
# The program owns the clipboard: text typed into the send area, copied.
xdotool mousemove --window "$main" 427 362 click 1
xdotool type --delay 20 "answer"
xdotool key ctrl+a ctrl+c
python3 scripts/window_answer.py "$seconds" 100 10 >"$work/answers" &
pinger=$!
pids+=($pinger)

# Window coordinates of the receive area's controls, with what each does.
clicks=(
    "18 260 格式显示"
    "17 278 Hex"
    "81 278 Dec"
    "41 211 停止显示/继续显示"
    "41 183 清空接收区"
    "19 235 自动清空"
)
rss() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$app/status"; }
bar() { printf '%*s' "$(echo "$1 / 2" | bc)" '' | tr ' ' '#'; }

echo "seconds  RSS MB"
start=$(date +%s)
next_sample=$start
next_click=$((start + 3))
clicked=0
while :; do
    now=$(date +%s)
    [ $((now - start)) -ge "$seconds" ] && break
    kill -0 "$app" 2>/dev/null || fail "the program died after $((now - start)) s"
    if [ "$now" -ge "$next_sample" ]; then
        mb=$(rss)
        printf '%7d  %6s %s\n' $((now - start)) "$mb" "$(bar "$mb")"
        next_sample=$((next_sample + 10))
    fi
    if [ "$now" -ge "$next_click" ]; then
        read -r x y _ <<<"${clicks[RANDOM % ${#clicks[@]}]}"
        xdotool mousemove --window "$main" "$x" "$y" click 1
        clicked=$((clicked + 1))
        next_click=$((now + 2 + RANDOM % 3))
    fi
    sleep 0.5
done
kill -0 "$app" 2>/dev/null || fail "the program died"
wait "$pinger" || true
[ -z "$(xdotool search --onlyvisible --name '^系统错误$|^velmora$' 2>/dev/null)" ] ||
    echo "NOTE: a message box is open"
echo "clicks: $clicked"
echo "window answers, worst per 10 s (ms):"
grep '^answer worst' "$work/answers" | awk '{ printf "%s ", $3 } END { print "" }'
tail -n 1 "$work/answers"
echo "PASS: the program ran $seconds s under the flood"
