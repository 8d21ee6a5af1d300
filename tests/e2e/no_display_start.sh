#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program started where there is no display: one line on standard error that says
# so, nothing on standard output, exit code 1; and the same with the X11 platform asked for.
set -euo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

check() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 20 "$binary" \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "exit code $status, expected 1; stderr: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "standard output: $(cat "$work/out")"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "expected one line, got: $(cat "$work/err")"
    grep -q DISPLAY "$work/err" || fail "the line does not name the display: $(cat "$work/err")"
}

check
check QT_QPA_PLATFORM=xcb
echo "PASS: $(cat "$work/err")"
