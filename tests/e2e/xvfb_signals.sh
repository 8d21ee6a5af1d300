#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program under Xvfb, ended by SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C)
# while COM1 is open on a pseudo-terminal: it closes the port, its lock file under /run/lock
# goes away, and it ends as the signal ends a program (the shell's status 128 + the number).
# Also while the start-up failure box is up, before the main window shows.
set -euo pipefail
binary=$1
source "$(dirname "$0")/../../scripts/xvfb-session.sh"

# The lock files that process $1 holds: their first line is its process id.
locks_of() {
    local lock
    for lock in /run/lock/LCK..* /var/lock/LCK..*; do
        if [ -f "$lock" ] && [ "$(head -n 1 "$lock" 2>/dev/null)" = "$1" ]; then
            readlink -f "$lock"
        fi
    done | sort -u
}

# Starts the program, with every signal at its default action as a login session gives it
# (a background job of a script ignores SIGINT); sets app to its process id.
start() {
    VELMORA_COM1=$1 env --default-signal "$binary" 2>>"$work/stderr" &
    app=$!
    pids+=($app)
}

# Sends signal $1 to the program and checks how it ended.
end_by() {
    local signal=$1 number status=0
    number=$(kill -l "$signal")
    kill -s "$signal" "$app"
    # Without the shell's own note of a job that a signal ended.
    wait "$app" 2>/dev/null || status=$?
    [ "$status" = $((128 + number)) ] ||
        fail "after SIG$signal the exit status is $status, expected $((128 + number)); stderr: $(cat "$work/stderr")"
}

for signal in TERM INT HUP; do
    start "$com1"
    window '^VelmoraV1.2$' >/dev/null || fail "the main window did not appear"
    for _ in $(seq 300); do [ -n "$(locks_of "$app")" ] && break; sleep 0.1; done
    held=$(locks_of "$app")
    [ -n "$held" ] || fail "no lock file while COM1 is open"
    end_by "$signal"
    [ ! -e "$held" ] || fail "SIG$signal left $held behind"
    echo "PASS: SIG$signal closed the port and removed $held"
done

start "$work/missing"
window '^系统错误$' >/dev/null || fail "no failure box for a missing COM1"
end_by TERM
echo "PASS: SIGTERM ended the program while the start-up failure box was up"
