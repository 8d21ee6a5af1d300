#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program under Xvfb with --script and no --headless: the window opens on the
# port, the script runs on it (its line reaches the device, the device's answer reaches the
# script, which says so) and its window shows.
# Leaves velmora-script-window.png in the build folder.
set -euo pipefail
binary=$1
out=${2:-.}
source "$(dirname "$0")/../../scripts/xvfb-session.sh"

cat >"$work/board.lua" <<'LUA'
port.sendline("version?")
local m = port.expect("^v(\\d+)$", 20000)
check(m, "the board answers")
port.sendline("ok " .. m[1])
LUA
VELMORA_COM1=$com1 "$binary" --script "$work/board.lua" &
app=$!
pids+=($app)
window "^VelmoraV1.2$" >/dev/null || fail "main window did not appear"
window "^脚本 - board.lua$" >/dev/null || fail "the script's window did not appear"
# The device reads the script's line (CR: the send area sends no line break) and answers.
got=$(timeout 20 head -c 9 "$board" | od -An -c | tr -s ' ')
[ "$got" = " v e r s i o n ? \r" ] || fail "the device read '$got'"
printf 'v2\r\n' >"$board"
# The script heard the answer and says so.
got=$(timeout 20 head -c 5 "$board" | od -An -c | tr -s ' ')
[ "$got" = " o k 2 \r" ] || fail "the device read '$got' after its answer"
import -window root "$out/velmora-script-window.png"
kill "$app"
wait "$app" 2>/dev/null || true
echo "PASS: the script ran in the window"
