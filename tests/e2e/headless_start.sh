#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a run without a window starts with: the program alone, without the window's module
# beside it, runs a script; while it runs, none of the window's libraries is loaded; it reads
# no remembered choice (a language chosen in the window does not change the reasons a script
# is given) and takes the language of --language only. The program without its module says so
# for a start that needs the window's half.
set -uo pipefail
binary=$1
source "$(dirname "$0")/headless_common.sh"
has_chinese() { LC_ALL=C.UTF-8 grep -qP '\p{Han}' "$1"; }

socat pty,raw,echo=0,link="$work/dev" exec:cat &
socat_pid=$!
wait_for test -e "$work/dev" || fail "socat made no device"
# English chosen in the window in an earlier run.
mkdir -p "$work/config/velmora"
printf '[window]\nlanguage=en\n' >"$work/config/velmora/velmora.conf"
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" "$@" </dev/null
}

# The program copied alone: a script runs and its echo comes back.
mkdir "$work/alone"
cp "$binary" "$work/alone/velmora"
printf 'port.sendline("hi") check(port.expect("^hi$", 5000), "echo")\n' >"$work/echo.lua"
run "$work/alone/velmora" --headless --quiet --script "$work/echo.lua" --port "$work/dev" \
    2>"$work/err"
code=$?
[ "$code" -eq 0 ] && grep -q "check passed: echo" "$work/err" ||
    fail "without the module beside it: exit code $code: $(cat "$work/err")"
# ... and what needs the window's half says that it is missing, with exit code 1.
run "$work/alone/velmora" --help >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 1 ] && grep -q "cannot load the window's part" "$work/err" ||
    fail "--help without the module: exit code $code: $(cat "$work/err")"

# While a script runs, the process holds Qt Core and SerialPort and Lua, and nothing of the
# window's.
printf 'log("ready") sleep(600000)\n' >"$work/wait.lua"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" "$binary" --headless --quiet \
    --script "$work/wait.lua" --port "$work/dev" 2>"$work/err" </dev/null &
app=$!
wait_for grep -q ready "$work/err" || fail "the script did not start: $(cat "$work/err")"
maps=$(cat "/proc/$app/maps")
for library in libQt6Core.so libQt6SerialPort.so liblua5.4.so; do
    grep -q "/$library" <<<"$maps" || fail "$library is not loaded"
done
for library in libQt6Gui.so libQt6Widgets.so libQt6PrintSupport.so libQCustomPlotQt6.so \
    libvterm.so libGL velmora-window.so; do
    ! grep -q "/$library" <<<"$maps" || fail "$library is loaded in a run without a window"
done
kill "$app"
wait "$app"
app=

# The reason a refused setting is given: Chinese whatever the window remembers, English with
# --language en.
printf 'local ok, why = port.settings("9600,X,8,1") log(why)\n' >"$work/reason.lua"
run "$binary" --headless --quiet --script "$work/reason.lua" --port "$work/dev" 2>"$work/err"
grep -qF 'velmora: 校验位 "X" 不是' "$work/err" ||
    fail "the reason with English remembered: $(cat "$work/err")"
run "$binary" --headless --quiet --script "$work/reason.lua" --port "$work/dev" \
    --language en 2>"$work/err"
grep -qF 'velmora: Parity "X" is not one of' "$work/err" && ! has_chinese "$work/err" ||
    fail "the reason with --language en: $(cat "$work/err")"
echo "PASS"
