#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A headless run logs into a real agetty and login on the other end of a socat pty pair,
# runs a command and checks its answer, as a CI job does with a board: the example script of
# the README. agetty logs root in by itself once Enter is pressed (--autologin with
# --login-pause), so no account or password of the machine is touched; that needs root.
set -uo pipefail
binary=$1
source_dir=$(dirname "$0")/../..
[ "$(id -u)" -eq 0 ] || { echo "SKIP: agetty needs root"; exit 77; }
command -v agetty >/dev/null || { echo "SKIP: no agetty"; exit 77; }
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

socat pty,raw,echo=0,link="$work/board" pty,raw,echo=0,link="$work/console" &
pids+=($!)
for _ in $(seq 1200); do [ -e "$work/console" ] && [ -e "$work/board" ] && break; sleep 0.05; done
console=$(readlink -f "$work/console")
[ -c "$console" ] || fail "socat made no console"
# A dumb terminal: the shell then writes no bracketed-paste marks around its lines.
setsid agetty --autologin root --login-pause --noclear --local-line 115200 \
    "${console#/dev/}" dumb </dev/null >/dev/null 2>&1 &
pids+=($!)

env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" \
    "$binary" --headless --script "$source_dir/docs/examples/login.lua" --port "$work/board" \
    --settings 115200,N,8,1 --timeout 60 --junit "$work/report.xml" -- root 'echo $((6 * 7))' 42 \
    >"$work/out" 2>"$work/err" </dev/null
code=$?
[ "$code" -eq 0 ] || fail "exit code $code: $(cat "$work/err"); received: $(cat "$work/out")"
grep -q "automatic login" "$work/out" || fail "no login on stdout: $(cat "$work/out")"
python3 - "$work/report.xml" <<'PY' || fail "report: $(cat "$work/report.xml")"
import sys, xml.etree.ElementTree as tree
suite = tree.parse(sys.argv[1]).getroot().find("testsuite")
assert [(c.get("name"), len(list(c))) for c in suite.findall("testcase")] == \
    [("login", 0), ("command", 0)], suite
PY
echo "PASS: logged in, ran a command, checked its answer"
