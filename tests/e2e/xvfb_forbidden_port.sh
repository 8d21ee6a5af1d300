#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program run by an unprivileged user (nobody, through setpriv) on a serial device
# that user may not open, while another program holds the device: the failure box appears, the
# program keeps running, and the holder keeps receiving. Skips itself (exit 77) where it cannot
# switch users. Leaves velmora-forbidden.png in the build folder.
set -euo pipefail
binary=$1
out=${2:-.}
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null ||
    ! setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    echo "SKIP: cannot run a program as the user nobody here"
    exit 77
fi
source "$(dirname "$0")/../../scripts/xvfb-session.sh"

# A serial device as Debian sets it up: root's, read and written by the group dialout.
device=$(readlink -f "$com1")
chown root:dialout "$device"
chmod 0660 "$device"
# The holder: a program reading the device.
cat "$device" >"$work/held" &
pids+=($!)

# What nobody may reach: the program itself (and its window's module), its own settings and
# runtime folders.
public=$(mktemp -d)
trap 'cleanup; rm -rf "$public"' EXIT
chmod 0755 "$public"
cp "$binary" "$public/velmora"
cp "$(dirname "$binary")/velmora-window.so" "$public/"
mkdir -m 0700 "$public/config" "$public/runtime"
chown nobody:nogroup "$public/config" "$public/runtime"
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$public" XDG_CONFIG_HOME="$public/config" XDG_RUNTIME_DIR="$public/runtime" \
    VELMORA_COM1="$device" "$public/velmora" 2>"$work/stderr" &
app=$!
pids+=($app)

# The port is opened before the window is first shown: the box comes first.
box=$(window '^系统错误$') || fail "no failure box appeared; stderr: $(cat "$work/stderr")"
[ "$(awk '/^Uid:/ { print $2 }' "/proc/$app/status")" = "$(id -u nobody)" ] ||
    fail "the program does not run as nobody"
# The screenshot once the box has drawn itself: its middle is no longer the black root.
eval "$(xdotool getwindowgeometry --shell "$box")"
for _ in $(seq 300); do
    [ "$(pixel $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))" != "0,0,0" ] && break
    sleep 0.1
done
import -window root "$out/velmora-forbidden.png"
xdotool windowfocus --sync "$box"
xdotool key Return
window '^VelmoraV1.2$' >/dev/null || fail "the main window did not appear after the box"

printf 'still mine\n' >"$board"
for _ in $(seq 300); do grep -q 'still mine' "$work/held" && break; sleep 0.1; done
grep -q 'still mine' "$work/held" || fail "the holder stopped receiving"
kill -0 "$app" 2>/dev/null || fail "the program ended after the failure"
echo "PASS: as nobody, the forbidden device gave the failure box and the holder kept receiving"
