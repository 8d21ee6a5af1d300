#!/usr/bin/env bash
# The shipped program under Xvfb: with COM1 on a pseudo-terminal the window comes up with the
# lamp red and no message; with COM1 pointing nowhere the failure message comes first and the
# window then shows the lamp black. Leaves velmora-window.png in the build folder.
set -euo pipefail
binary=$1
out=${2:-.}
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

# Waits up to 10 s for a visible window with this exact title; prints its id.
window() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# The colour of one pixel of the screen, as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
# The lamp's centre: 14+12, 140+8 inside the left column at the window's origin.
lamp() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    pixel $((X + 26)) $((Y + 148))
}

# 1. COM1 is one end of a pseudo-terminal pair.
socat pty,raw,echo=0,link="$work/com1" pty,raw,echo=0,link="$work/board" &
pids+=($!)
for _ in $(seq 50); do [ -e "$work/com1" ] && break; sleep 0.1; done
VELMORA_COM1=$work/com1 "$binary" &
app=$!
pids+=($app)
main=$(window VelmoraV1.2) || fail "main window did not appear"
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
box=$(window 系统错误) || fail "no failure message"
[ -z "$(xdotool search --onlyvisible --name '^VelmoraV1.2$' 2>/dev/null)" ] ||
    fail "the window was shown before the message"
import -window root "$out/velmora-port-missing.png"
xdotool mousemove --window "$box" 20 20 key Return
main=$(window VelmoraV1.2) || fail "main window did not appear after the message"
sleep 0.5
[ "$(lamp "$main")" = "0,0,0" ] || fail "lamp is $(lamp "$main"), expected black"
echo "PASS: start-up under Xvfb; screenshots in $out"
