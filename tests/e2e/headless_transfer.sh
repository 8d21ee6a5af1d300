#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program, headless and with no display, sends a file with YMODEM to lrzsz's rb
# on the other end of a socat pseudo-terminal: the file arrives byte for byte and the run
# ends with exit code 0, none of the transfer's bytes on standard output. Then a SIGTERM amid
# a second, larger transfer ends the run (143), and rb hears the cancel.
set -uo pipefail
binary=$1
command -v rb >/dev/null || { echo "SKIP: lrzsz is not installed"; exit 77; }
source "$(dirname "$0")/headless_common.sh"

# rb on the far end of a pty at $work/dev, writing into $work/theirs; its log in $work/rb.log.
start_rb() {
    rm -rf "$work/dev" "$work/theirs"
    mkdir "$work/theirs"
    (cd "$work/theirs" && exec socat pty,raw,echo=0,link="$work/dev" exec:'rb -vv -b',pipes \
        2>"$work/rb.log") &
    socat_pid=$!
    wait_for test -e "$work/dev" || fail "socat made no device"
}

# The program on the script $1, sending the file $2; exec'd, so that a run in the background
# is the program itself.
velmora() {
    exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" \
        "$binary" --headless --script "$1" --port "$work/dev" --settings 115200,N,8,1 \
        --timeout 120 -- "$2" >"$work/out" 2>"$work/err" </dev/null
}

cat >"$work/send.lua" <<'LUA'
local ok, why = port.send_file(arg[1], "ymodem")
check(ok, "sent: " .. tostring(why))
LUA
head -c 300000 /dev/urandom >"$work/firmware.bin"
start_rb
(velmora "$work/send.lua" "$work/firmware.bin")
code=$?
[ "$code" -eq 0 ] || fail "exit code $code: $(cat "$work/err")"
wait "$socat_pid"
socat_pid=
grep -q "Transfer complete" "$work/rb.log" || fail "rb failed: $(tr '\r' '\n' <"$work/rb.log" | tail -3)"
cmp "$work/firmware.bin" "$work/theirs/firmware.bin" || fail "the file arrived changed"
[ ! -s "$work/out" ] || fail "the transfer's bytes reached standard output"
grep -q "check passed: sent" "$work/err" || fail "no check passed: $(cat "$work/err")"

# A stop amid a transfer: the run ends by the signal and rb is told.
cat >"$work/stop.lua" <<'LUA'
port.send_file(arg[1], "ymodem")
log("not here")
LUA
head -c 20000000 /dev/zero >"$work/large.bin"
start_rb
(velmora "$work/stop.lua" "$work/large.bin") &
pid=$!
wait_for test -s "$work/theirs/large.bin" || fail "the large transfer did not start"
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 143 ] || fail "exit code $code after SIGTERM: $(cat "$work/err")"
! grep -q "not here" "$work/err" || fail "the script went on after the stop"
wait "$socat_pid"
socat_pid=
grep -q "Sender Cancelled" "$work/rb.log" || fail "rb did not hear the cancel: $(tr '\r' '\n' <"$work/rb.log" | tail -3)"
[ ! -e "$work/theirs/large.bin" ] || fail "rb kept a part of the file"
echo "PASS: a YMODEM send arrived whole; a stop amid one cancelled it on both sides"
