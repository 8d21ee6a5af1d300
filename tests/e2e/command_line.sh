#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program's command line, without a display: a bad argument gives one line saying
# why and the usage on stderr and exit code 2 before any window is tried (with no display, a
# window would abort the program instead); --help and --version answer on stdout with 0.
# What it prints is wholly in one language: --language first, then the language chosen in
# the window in an earlier run, else Chinese.
set -uo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The remembered choices of each run are those under $config: none, or English chosen in
# the window in an earlier run.
config=$work/fresh
mkdir -p "$work/english/velmora"
printf '[window]\nlanguage=en\n' >"$work/english/velmora/velmora.conf"
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$config" \
        "$binary" "$@" >"$work/out" 2>"$work/err"
}
has_chinese() { LC_ALL=C.UTF-8 grep -qP '\p{Han}' "$1"; }

bad=(
    "--bogus"
    "--port"
    "--port COM17"
    "--port COM1 --port COM2"
    "--settings 9600,N,8"
    "--settings 49,N,8,1"
    "--settings 9600,N,9,1"
    "--language de"
    "--help=1"
    "/dev/ttyUSB0"
)
for args in "${bad[@]}"; do
    for language in zh en; do
        if [ $language = zh ]; then config=$work/fresh; else config=$work/english; fi
        # shellcheck disable=SC2086
        run $args
        rc=$?
        what="'$args' ($language)"
        [ "$rc" -eq 2 ] || fail "$what: exit code $rc, expected 2; stderr: $(cat "$work/err")"
        [ ! -s "$work/out" ] || fail "$what: printed on stdout: $(cat "$work/out")"
        head -n 1 "$work/err" | grep -q '^velmora: ' || fail "$what: first line $(head -n 1 "$work/err")"
        if [ $language = zh ]; then
            sed -n 2p "$work/err" | grep -q '^用法: velmora ' || fail "$what: no usage after the error"
            head -n 1 "$work/err" | has_chinese /dev/stdin || fail "$what: $(head -n 1 "$work/err")"
        else
            sed -n 2p "$work/err" | grep -q '^Usage: velmora ' || fail "$what: no usage after the error"
            ! has_chinese "$work/err" || fail "$what: Chinese in English: $(cat "$work/err")"
        fi
    done
done

config=$work/fresh
# An error made of two parts (the option's and the settings' own reason) is in one language.
run --settings 9600,X,8,1
[ "$(head -n 1 "$work/err")" = 'velmora: --settings 不正确: 校验位 "X" 不是 N、O、E、S、M 之一' ] ||
    fail "Chinese settings error: $(head -n 1 "$work/err")"
run --language en --settings 9600,X,8,1
[ "$(head -n 1 "$work/err")" = 'velmora: --settings is wrong: Parity "X" is not one of N, O, E, S, M' ] ||
    fail "English settings error: $(head -n 1 "$work/err")"

run --help
[ $? -eq 0 ] || fail "--help: exit code not 0"
head -n 1 "$work/out" | grep -q '^用法: velmora ' || fail "--help: no usage on stdout"
grep -q -- '--settings' "$work/out" || fail "--help: options not listed"
[ ! -s "$work/err" ] || fail "--help: printed on stderr: $(cat "$work/err")"

run --language en --help
[ $? -eq 0 ] || fail "--language en --help: exit code not 0"
head -n 1 "$work/out" | grep -q '^Usage: velmora ' || fail "--language en --help: $(head -n 1 "$work/out")"
grep -q -- '--settings SETTINGS' "$work/out" || fail "--language en --help: options not listed"
! has_chinese "$work/out" || fail "--language en --help: Chinese in English: $(cat "$work/out")"

# English chosen in the window in an earlier run: the help and the errors follow it, and
# --language still overrides it for one run.
config=$work/english
run --help
head -n 1 "$work/out" | grep -q '^Usage: velmora ' || fail "remembered English, --help: $(head -n 1 "$work/out")"
run --port COM17
[ "$(head -n 1 "$work/err")" = 'velmora: port COM17 is not one of COM1 to COM16' ] ||
    fail "remembered English, error: $(head -n 1 "$work/err")"
run --language zh --help
head -n 1 "$work/out" | grep -q '^用法: velmora ' || fail "remembered English, --language zh: $(head -n 1 "$work/out")"
# Without a display the one line saying so is in English too.
run
rc=$?
[ "$rc" -eq 1 ] || fail "no display: exit code $rc, expected 1"
grep -q DISPLAY "$work/err" && ! has_chinese "$work/err" || fail "no display, English: $(cat "$work/err")"

config=$work/fresh
run --version
[ $? -eq 0 ] || fail "--version: exit code not 0"
grep -qx 'velmora [0-9][0-9.]*' "$work/out" || fail "--version printed: $(cat "$work/out")"
echo "PASS: command line"
