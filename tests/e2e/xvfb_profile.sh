#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program under Xvfb with --profile: the profile's port, another than COM1's, is
# opened and the profile's script runs on it; the profiles' window opens from the port
# column's menu, in Chinese and in English.
# Leaves velmora-profiles-zh.png and velmora-profiles-en.png in the build folder.
set -euo pipefail
binary=$1
out=${2:-.}
source "$(dirname "$0")/../../scripts/xvfb-session.sh"

com2=$work/com2
board2=$work/board2
socat pty,raw,echo=0,link="$com2" pty,raw,echo=0,link="$board2" &
pids+=($!)
for _ in $(seq 300); do [ -e "$com2" ] && [ -e "$board2" ] && break; sleep 0.1; done
[ -e "$com2" ] && [ -e "$board2" ] || fail "no second pseudo-terminal pair after 30 s"

printf 'port.send("hello from bench")\n' >"$work/at-open.lua"
mkdir -p "$XDG_CONFIG_HOME/velmora"
cat >"$XDG_CONFIG_HOME/velmora/profiles.json" <<JSON
{"format": "velmora-profiles", "version": 1, "profiles": [
  {"name": "bench", "port": {"device": "$com2"}, "settings": "115200,N,8,2",
   "script": "$work/at-open.lua"},
  {"name": "ESP32-C3", "port": {"device": "/dev/ttyACM0"}, "settings": "115200,N,8,1"}]}
JSON

# Opens the port column's menu on the main window ($1), right-clicking beside 停止位, and
# chooses its last entry, 配置….
open_profiles() {
    xdotool mousemove --window "$1" 20 118 click 3
    sleep 0.5
    xdotool key Up Return
}

for language in zh en; do
    VELMORA_COM1=$com1 "$binary" --language "$language" --profile bench &
    app=$!
    pids+=($app)
    main=$(window "^VelmoraV1.2$") || fail "main window did not appear"
    got=$(timeout 20 head -c 16 "$board2") || true
    [ "$got" = "hello from bench" ] || fail "the profile's port read '$got' ($language)"
    title="^配置$"
    [ "$language" = en ] && title="^Profiles$"
    for attempt in 1 2 3; do
        open_profiles "$main"
        window "$title" >/dev/null && break
        [ "$attempt" = 3 ] && fail "the profiles' window did not appear ($language)"
    done
    sleep 0.5
    import -window root "$out/velmora-profiles-$language.png"
    kill "$app"
    wait "$app" 2>/dev/null || true
done
echo "PASS: --profile opened the profile's port and ran its script; the profiles' window opens"
