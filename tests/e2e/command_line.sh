#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program's command line, without a display: a bad argument gives one line saying
# why and the usage on stderr and exit code 2 before any window is tried (with no display, a
# window would abort the program instead); --help and --version answer on stdout with 0.
set -uo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$binary" "$@" >"$work/out" 2>"$work/err"; }

bad=(
    "--bogus"
    "--port"
    "--port COM17"
    "--port COM1 --port COM2"
    "--settings 9600,N,8"
    "--settings 49,N,8,1"
    "--settings 9600,N,9,1"
    "--language de"
    "/dev/ttyUSB0"
)
for args in "${bad[@]}"; do
    # shellcheck disable=SC2086
    run $args
    rc=$?
    [ "$rc" -eq 2 ] || fail "'$args': exit code $rc, expected 2; stderr: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "'$args': printed on stdout: $(cat "$work/out")"
    head -n 1 "$work/err" | grep -q '^velmora: ' || fail "'$args': first line $(head -n 1 "$work/err")"
    sed -n 2p "$work/err" | grep -q '^用法: velmora ' || fail "'$args': no usage after the error"
done

run --help
[ $? -eq 0 ] || fail "--help: exit code not 0"
head -n 1 "$work/out" | grep -q '^用法: velmora ' || fail "--help: no usage on stdout"
grep -q -- '--settings' "$work/out" || fail "--help: options not listed"
[ ! -s "$work/err" ] || fail "--help: printed on stderr: $(cat "$work/err")"

run --version
[ $? -eq 0 ] || fail "--version: exit code not 0"
grep -qx 'velmora [0-9][0-9.]*' "$work/out" || fail "--version printed: $(cat "$work/out")"
echo "PASS: command line"
