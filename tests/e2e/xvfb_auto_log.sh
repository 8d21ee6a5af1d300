#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program under Xvfb started with --log-dir and COM1 on a pseudo-terminal: the open
# at start begins a log file in that folder, named by the default template after the port, and
# the bytes written at the device reach it exactly as received (a GB character, bytes that are
# no character, CR LF), while nothing of the capture is on. Closing the window ends the file.
set -euo pipefail
binary=$1
source "$(dirname "$0")/../../scripts/xvfb-session.sh"
logs=$work/board-logs
VELMORA_COM1=$work/com1 "$binary" --log-dir "$logs" &
pid=$!
pids+=("$pid")
window '^VelmoraV1.2$' >/dev/null || fail "main window did not appear"

printf 'boot\r\n\xb7\xa2\xff\x01 done\r\n' >"$work/board"
expected=$(printf 'boot\r\n\xb7\xa2\xff\x01 done\r\n' | od -An -tx1)
for _ in $(seq 300); do
    files=("$logs"/*)
    [ -e "${files[0]}" ] && [ "$(od -An -tx1 "${files[0]}")" = "$expected" ] && break
    sleep 0.1
done
[ ${#files[@]} -eq 1 ] || fail "log files: ${files[*]}"
name=$(basename "${files[0]}")
[[ $name =~ ^com1_[0-9]{8}-[0-9]{6}\.log$ ]] || fail "log file named $name"
[ "$(od -An -tx1 "${files[0]}")" = "$expected" ] ||
    fail "log holds:$(od -An -tx1 "${files[0]}"); expected:$expected"
kill "$pid"
wait "$pid" || true
[ "$(od -An -tx1 "${files[0]}")" = "$expected" ] || fail "log changed at the end"
echo "PASS: --log-dir logs the open port's bytes as received under Xvfb"
