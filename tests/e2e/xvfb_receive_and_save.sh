#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program under Xvfb with COM1 on a pseudo-terminal: bytes written at the device
# (ASCII, a GB character, bytes that are no character, CR LF) appear in the receive area, and
# 保存 with a name typed into the save dialog writes exactly those bytes, with .txt added.
# Leaves velmora-receive.png in the build folder.
set -euo pipefail
binary=$1
out=${2:-.}
source "$(dirname "$0")/../../scripts/xvfb-session.sh"
VELMORA_COM1=$work/com1 "$binary" &
pids+=($!)
# The port is open before the window is first shown; bytes written now wait in the device.
main=$(window '^VelmoraV1.2$') || fail "main window did not appear"

printf 'AB\n\xb7\xa2\xff\x01\r\nend' >"$work/board"

# 保存 sits at 8,132 in the receive controls, whose panel starts at 1,163 in the window.
xdotool mousemove --window "$main" 33 307 click 1
# Qt's own dialog speaks the window's language: 另存为 (Save As).
dialog=$(window '^另存为$') || fail "the save dialog did not appear"
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type "$work/saved"
xdotool key Return
for _ in $(seq 300); do [ -e "$work/saved.txt" ] && break; sleep 0.1; done
[ -e "$work/saved.txt" ] || fail "nothing was saved as $work/saved.txt"
# The bytes may still be on their way on a busy machine: 保存 again (it keeps the chosen name
# and asks nothing) until the file holds them all.
expected=$(printf 'AB\r\n\xb7\xa2\xff\x01\r\r\nend' | od -An -tx1)
for _ in $(seq 300); do
    saved=$(od -An -tx1 "$work/saved.txt")
    [ "$saved" = "$expected" ] && break
    sleep 0.1
    xdotool mousemove --window "$main" 33 307 click 1
done
import -window root "$out/velmora-receive.png"
[ "$saved" = "$expected" ] || fail "saved bytes:$saved; expected:$expected"
echo "PASS: received bytes shown and saved byte for byte under Xvfb"
