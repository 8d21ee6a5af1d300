#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program running a script with --headless and no display at all, on a socat
# pseudo-terminal that echoes: each exit code and which wins where several apply, the
# received bytes on stdout unless --quiet, the script's own arguments, the defaults of a run
# without a window, the JUnit report read back, SIGINT and SIGTERM, a port that goes away.
set -uo pipefail
binary=$1
source "$(dirname "$0")/headless_common.sh"

# A device that echoes what it is sent, at $work/dev.
start_echo() {
    rm -f "$work/dev"
    socat pty,raw,echo=0,link="$work/dev" exec:cat &
    socat_pid=$!
    wait_for test -e "$work/dev" || fail "socat made no device"
}
stop_echo() {
    kill "$socat_pid" 2>/dev/null
    wait "$socat_pid" 2>/dev/null
    socat_pid=
}

# Runs the program on the script text $1 with the options after it; sets code.
run() {
    printf '%s\n' "$1" >"$work/case.lua"
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" \
        "$binary" --headless --script "$work/case.lua" --port "${device:-$work/dev}" "$@" \
        >"$work/out" 2>"$work/err" </dev/null
    code=$?
}

start_echo

# name|script|options (split at spaces)|exit code|a line stderr must hold ("" for none)
cases=(
    'every check holds|port.sendline("hi") check(port.expect("^hi$", 5000), "echo")||0|check passed: echo'
    'a failed check|check(port.expect("never", 50), "prompt")||1|check failed: prompt'
    'a runtime error|error("boom")||3|boom'
    'a syntax error|this is not lua||3|case.lua:1:'
    'past the memory cap|local t = {} while true do t[#t + 1] = string.rep("x", 4096) .. #t end|--script-memory 4|3|memory limit of 4 MB'
    'the timeout|log("looping") while true do end|--timeout 1|124|time allowed'
    'the timeout before a failed check|test("a", function() check(false, "x") end) while true do end|--timeout 1|124|time allowed'
    'an error before a failed check|test("a", function() check(false, "x") end) error("late")||3|late'
    'an error in a test, and a failed one|test("a", function() check(false, "x") end) test("b", function() error("in b") end)||3|in b'
    'a bad argument|log("never run")|--timeout soon|2|'
    'the defaults without a window: GB and CR|port.sendline("中") check(port.read(3, 5000) == "\xd6\xd0\r", "gb cr")||0|check passed: gb cr'
    'UTF-8 and LF asked for|port.sendline("中") check(port.read(4, 5000) == "\xe4\xb8\xad\n", "utf-8 lf")|--encoding utf-8 --line-ending lf|0|check passed: utf-8 lf'
    'none sends CR as Enter does|port.sendline("a") check(port.read(2, 5000) == "a\r", "cr")|--line-ending none|0|check passed: cr'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name script options expected line <<<"$entry"
    # shellcheck disable=SC2086
    run "$script" $options
    [ "$code" -eq "$expected" ] || fail "$name: exit code $code, expected $expected: $(cat "$work/err")"
    [ -z "$line" ] || grep -qF -- "$line" "$work/err" || fail "$name: stderr lacks '$line': $(cat "$work/err")"
done

# A port that cannot be opened, with its report.
device=$work/none run 'log("never run")' --junit "$work/none.xml"
[ "$code" -eq 2 ] && grep -q "cannot open the port" "$work/err" && ! grep -q "never run" "$work/err" &&
    grep -q "cannot open the port" "$work/none.xml" || fail "missing port: $code $(cat "$work/err")"

# Received bytes go to stdout as they arrive, and not with --quiet; the log to stderr only.
run 'port.sendline("ping") port.expect("ping", 5000) log("logged")'
[ "$code" -eq 0 ] && grep -q ping "$work/out" && ! grep -q logged "$work/out" &&
    grep -q logged "$work/err" || fail "stdout: '$(cat "$work/out")', stderr: '$(cat "$work/err")'"
run 'port.sendline("ping") port.expect("ping", 5000)' --quiet
[ "$code" -eq 0 ] && [ ! -s "$work/out" ] || fail "--quiet: stdout '$(cat "$work/out")'"

# The script's own arguments, as given after --, options and all.
run 'check(#arg == 3 and arg[1] == "a b" and arg[2] == "--port" and arg[3] == "中文", "args")' \
    -- "a b" --port 中文
[ "$code" -eq 0 ] || fail "arguments: $(cat "$work/err")"

# The report read back as a CI server reads it: a failed test with what arrived, one passed.
run 'port.sendline("v1.1")
port.expect("v1.1", 5000)
port.sendline("# ")
test("version", function() check(port.expect("v2", 300), "version is 2") end)
test("echo", function() port.sendline("x") check(port.expect("x", 5000), "echo") end)' \
    --junit "$work/report.xml"
[ "$code" -eq 1 ] || fail "report run: exit code $code: $(cat "$work/err")"
python3 - "$work/report.xml" <<'PY' || fail "the report: $(cat "$work/report.xml")"
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
assert root.tag == "testsuites", root.tag
suite = root.find("testsuite")
assert (suite.get("name"), suite.get("tests"), suite.get("failures"), suite.get("errors")) == \
    ("case.lua", "2", "1", "0"), suite.attrib
version, echo = suite.findall("testcase")
assert version.get("name") == "version" and version.get("classname") == "case.lua"
failure = version.find("failure")
assert failure.get("message") == "check failed: version is 2", failure.attrib
assert "# " in failure.text, repr(failure.text)
assert echo.get("name") == "echo" and echo.find("failure") is None and echo.find("error") is None
float(echo.get("time"))
PY
# A report that cannot be written is not written at all, and the run says so.
run 'check(true, "fine")' --junit "$work/missing/report.xml"
[ "$code" -eq 0 ] && [ ! -e "$work/missing" ] && grep -q "cannot write the report" "$work/err" ||
    fail "report into a missing folder: $code $(cat "$work/err")"
# The timeout's report holds it as an error.
run 'while true do end' --timeout 1 --junit "$work/timeout.xml"
python3 - "$work/timeout.xml" <<'PY' || fail "the timeout's report: $(cat "$work/timeout.xml")"
import sys, xml.etree.ElementTree as tree
suite = tree.parse(sys.argv[1]).getroot().find("testsuite")
assert suite.get("errors") == "1", suite.attrib
assert "time allowed" in suite.find("testcase").find("error").get("message")
PY

# SIGINT and SIGTERM stop the script, close the port (its lock goes) and end with 130 and
# 143; the report is written all the same.
for signal in INT:130 TERM:143; do
    printf 'log("ready") sleep(600000)\n' >"$work/case.lua"
    rm -f "$work/signal.xml"
    env -u DISPLAY --default-signal "$binary" --headless --quiet --script "$work/case.lua" \
        --port "$work/dev" --junit "$work/signal.xml" >"$work/out" 2>"$work/err" </dev/null &
    app=$!
    wait_for grep -q ready "$work/err" || fail "SIG${signal%:*}: the script did not start"
    kill -"${signal%:*}" "$app"
    wait "$app"
    code=$?
    [ "$code" -eq "${signal#*:}" ] || fail "SIG${signal%:*}: exit code $code: $(cat "$work/err")"
    grep -q "interrupted by a signal" "$work/signal.xml" || fail "SIG${signal%:*}: no report"
    for lock in /run/lock/LCK..* /var/lock/LCK..*; do
        [ -f "$lock" ] && [ "$(head -n 1 "$lock")" = "$app" ] && fail "lock $lock left behind"
    done
done

# A port that goes away ends the run with 2.
printf 'log("ready") port.expect("never", 600000)\n' >"$work/case.lua"
env -u DISPLAY "$binary" --headless --script "$work/case.lua" --port "$work/dev" \
    >"$work/out" 2>"$work/err" </dev/null &
app=$!
wait_for grep -q ready "$work/err" || fail "device gone: the script did not start"
stop_echo
wait "$app"
code=$?
[ "$code" -eq 2 ] || fail "device gone: exit code $code: $(cat "$work/err")"
echo "PASS: ${#cases[@]} exit cases, stdout, arguments, reports, signals, device gone"
