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

expected=$(printf 'AB\r\n\xb7\xa2\xff\x01\r\r\nend' | od -An -tx1)
save_received "$main" "$work/saved" "$expected"
import -window root "$out/velmora-receive.png"
[ "$saved" = "$expected" ] || fail "saved bytes:$saved; expected:$expected"
echo "PASS: received bytes shown and saved byte for byte under Xvfb"
