#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program under Xvfb with COM1 on a pseudo-terminal, started with --share on an
# RFC 2217 address of this machine: pyserial's rfc2217:// client sends bytes that reach the
# device, and the device's answer reaches the client. Leaves velmora-share.png in the build
# folder, the status strip naming the client.
set -euo pipefail
binary=$1
out=${2:-.}
client=$(dirname "$0")/../support/share_client.py
/usr/bin/python3 -c 'import serial' 2>/dev/null || { echo "SKIP: python3-serial is missing"; exit 77; }
source "$(dirname "$0")/../../scripts/xvfb-session.sh"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
VELMORA_COM1=$com1 "$binary" --share "rfc2217://127.0.0.1:$port" &
pids+=($!)
window '^VelmoraV1.2$' >/dev/null || fail "main window did not appear"

cat "$board" >"$work/at-board" &
pids+=($!)
mkfifo "$work/commands"
/usr/bin/python3 "$client" "rfc2217://127.0.0.1:$port?ign_set_control" <"$work/commands" \
    >"$work/client" 2>&1 &
pids+=($!)
exec 3>"$work/commands"
for _ in $(seq 300); do grep -q . "$work/client" && break; sleep 0.1; done
grep -qx open "$work/client" || fail "the client did not open the shared port: $(cat "$work/client")"

echo "send 70696e67ff" >&3
for _ in $(seq 300); do [ "$(od -An -tx1 "$work/at-board" | tr -d ' \n')" = 70696e67ff ] && break; sleep 0.1; done
[ "$(od -An -tx1 "$work/at-board" | tr -d ' \n')" = 70696e67ff ] ||
    fail "the device got: $(od -An -tx1 "$work/at-board")"

printf 'pong\xff' >"$board"
echo "read 5" >&3
for _ in $(seq 300); do grep -q '^read' "$work/client" && break; sleep 0.1; done
grep -qx 'read 706f6e67ff' "$work/client" || fail "the client got: $(cat "$work/client")"
import -window root "$out/velmora-share.png"
echo quit >&3
echo "PASS: a client of the shared port talks to the device under Xvfb"
