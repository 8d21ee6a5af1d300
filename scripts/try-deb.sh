#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Velmora's .deb into a fresh Debian 12 root and tries it there: the package and what
# its Depends bring are all the program gets. Under Xvfb, with COM1 on a pseudo-terminal, the
# window must appear and a byte typed into the send area must reach the device, and then a
# script run without a display must send its byte too; `man velmora` must show the manual page.
# Usage (as root, with debootstrap): scripts/try-deb.sh [package.deb]
# Build the package first: cmake --build build --target package
# The Debian mirror is the one apt uses here, or VELMORA_DEBIAN_MIRROR.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls -t build/velmora_*.deb 2>/dev/null | head -n 1)}
[ -f "$deb" ] || { echo "no .deb: build it with cmake --build build --target package" >&2; exit 1; }
source scripts/debian-root.sh
start=$(date +%s)
make_debian_root

echo "== Installing $(basename "$deb") and the tools of the check"
cp "$deb" "$root/tmp/velmora.deb"
cp scripts/xvfb-session.sh "$root/tmp/"
in_root apt-get -q update >/dev/null
in_root apt-get -q install -y --no-install-recommends /tmp/velmora.deb >/dev/null
in_root dpkg-query -W -f='${Package} ${Version}\nDepends: ${Depends}\n' velmora
# The check's own tools, installed after the package so that they cannot satisfy its needs.
in_root apt-get -q install -y --no-install-recommends xvfb xauth xdotool socat x11-utils \
    man-db >/dev/null
for file in /usr/bin/velmora /usr/share/doc/velmora/copyright /usr/share/doc/velmora/changelog.gz \
    /usr/share/applications/io.github.velmora_terminal.velmora.desktop \
    /usr/share/metainfo/io.github.velmora_terminal.velmora.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/io.github.velmora_terminal.velmora.svg; do
    [ -e "$root$file" ] || { echo "FAIL: the package did not install $file" >&2; exit 1; }
done

in_root env MANPAGER=cat MANWIDTH=80 man velmora >"$root/tmp/man.txt" 2>&1 ||
    { cat "$root/tmp/man.txt"; echo "FAIL: man velmora shows no page" >&2; exit 1; }
grep -q VELMORA_COM "$root/tmp/man.txt" ||
    { echo "FAIL: man velmora does not describe the COM ports" >&2; exit 1; }
echo "man velmora: $(head -n 1 "$root/tmp/man.txt" | tr -s ' ')"

echo "== Starting Velmora under Xvfb in the new root"
cat >"$root/tmp/check.sh" <<'CHECK'
set -euo pipefail
source /tmp/xvfb-session.sh
VELMORA_COM1=$com1 velmora 2>"$work/stderr" &
pids+=($!)
main=$(window '^VelmoraV1.2$') || fail "the window did not appear: $(cat "$work/stderr")"
[ -z "$(xdotool search --onlyvisible --name '^系统错误$' 2>/dev/null)" ] ||
    fail "a failure message appeared"
timeout 20 head -c 1 "$board" >"$work/received" &
reader=$!
# The send area at 169,1 in the bottom band (which starts at 0,324), the send button at
# 117,31 in the send controls (1,1 in the band).
xdotool mousemove --window "$main" 300 360 click 1
xdotool type V
xdotool mousemove --window "$main" 142 376 click 1
wait "$reader" || fail "no byte reached the device"
[ "$(cat "$work/received")" = V ] || fail "the device got '$(cat "$work/received")', not V"
echo "PASS: the window appeared and a byte crossed to the device"
# The same program without a window or a display, once the window has let go of the port.
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true
printf 'port.send("H")\n' >"$work/send.lua"
timeout 20 head -c 1 "$board" >"$work/headless" &
reader=$!
env -u DISPLAY velmora --headless --quiet --script "$work/send.lua" --port "$com1" ||
    fail "the run without a window failed"
wait "$reader" || fail "no byte reached the device from the run without a window"
[ "$(cat "$work/headless")" = H ] || fail "the device got '$(cat "$work/headless")', not H"
echo "PASS: a script without a window sent its byte to the device"
CHECK
in_root bash /tmp/check.sh
echo "== Done in $(($(date +%s) - start)) s"
