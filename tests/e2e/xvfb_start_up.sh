#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program under Xvfb: with COM1 on a pseudo-terminal the window comes up with the
# lamp red and no message; with COM1 pointing nowhere the failure message comes first and the
# window then shows the lamp black. Leaves velmora-window.png in the build folder.
set -euo pipefail
binary=$1
out=${2:-.}
source "$(dirname "$0")/../../scripts/xvfb-session.sh"

# The lamp's centre: 14+12, 140+8 inside the left column at the window's origin.
lamp() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    pixel $((X + 26)) $((Y + 148))
}

# 1. COM1 is one end of a pseudo-terminal pair.
VELMORA_COM1=$com1 "$binary" &
app=$!
pids+=($app)
main=$(window "^VelmoraV1.2$") || fail "main window did not appear"
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^系统错误$' 2>/dev/null)" ] || fail "a message box appeared"
[ "$(lamp "$main")" = "255,0,0" ] || fail "lamp is $(lamp "$main"), expected red"
import -window root "$out/velmora-window.png"
kill "$app"
wait "$app" 2>/dev/null || true

# 2. COM1 points nowhere: the message comes before the window.
VELMORA_COM1=$work/missing "$binary" &
app=$!
pids+=($app)
box=$(window "^系统错误$") || fail "no failure message"
[ -z "$(xdotool search --onlyvisible --name '^VelmoraV1.2$' 2>/dev/null)" ] ||
    fail "the window was shown before the message"
import -window root "$out/velmora-port-missing.png"
xdotool mousemove --window "$box" 20 20 key Return
main=$(window "^VelmoraV1.2$") || fail "main window did not appear after the message"
sleep 0.5
[ "$(lamp "$main")" = "0,0,0" ] || fail "lamp is $(lamp "$main"), expected black"
echo "PASS: start-up under Xvfb; screenshots in $out"
