#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped program under Xvfb with ANSI colours chosen in an earlier run: a boot log in the
# style of an ESP32's (each level in its colour, reset before the line's end, a prompt that
# erases its line and sets the window title) written at the device shows green, yellow and red
# text in the receive area, and 保存 writes the bytes as received, escape sequences included.
# Leaves velmora-ansi-colours.png in the build folder.
set -euo pipefail
binary=$1
out=${2:-.}
source "$(dirname "$0")/../../scripts/xvfb-session.sh"
mkdir -p "$XDG_CONFIG_HOME/velmora"
printf '[receive]\nansiColours=true\n' >"$XDG_CONFIG_HOME/velmora/velmora.conf"

log=$work/boot.log
{
    printf 'ets Jun  8 2016 00:22:57\r\n\r\n'
    printf 'rst:0x1 (POWERON_RESET),boot:0x13 (SPI_FAST_FLASH_BOOT)\r\n'
    printf 'entry 0x40080400\r\n'
    printf '\033[0;32mI (29) boot: ESP-IDF v5.1.2 2nd stage bootloader\033[0m\r\n'
    printf '\033[0;32mI (29) boot: compile time Jan 10 2024 10:00:00\033[0m\r\n'
    printf '\033[0;32mI (31) boot: chip revision: v3.0\033[0m\r\n'
    printf '\033[0;32mI (35) boot.esp32: SPI Speed      : 40MHz\033[0m\r\n'
    printf '\033[0;32mI (40) boot.esp32: SPI Mode       : DIO\033[0m\r\n'
    printf '\033[0;32mI (92) boot: Loaded app from partition at offset 0x10000\033[0m\r\n'
    printf '\033[0;32mI (247) cpu_start: Pro cpu up.\033[0m\r\n'
    printf '\033[0;33mW (412) spi_flash: Detected size(8192k) larger than the size in the '
    printf 'binary image header(4096k). Using the size in the binary image header.\033[0m\r\n'
    printf '\033[0;32mI (531) wifi:wifi driver task: 3ffc08b4, prio:23, stack:6656\033[0m\r\n'
    printf '\033[0;31mE (5534) wifi: connect failed, reason 201 (NO_AP_FOUND)\033[0m\r\n'
    printf '\033[0;33mW (5540) app: retrying in 5 s\033[0m\r\n'
    printf '\033[1;36mesp32> \033[0m\033[2K\033[1G\033]0;esp32\007\033[1;36mesp32> \033[0m\r\n'
} >"$log"

VELMORA_COM1=$work/com1 "$binary" &
pids+=($!)
main=$(window '^VelmoraV1.2$') || fail "main window did not appear"
cat "$log" >"$work/board"

# The area's text has CR LF between lines: each line feed received becomes one.
expected=$(sed 's/$/\r/' "$log" | od -An -tx1)
save_received "$main" "$work/saved" "$expected"
[ "$saved" = "$expected" ] || fail "saved bytes differ from those received"

# The receive area sits at 129,0 in the window, 558 by 324 pixels. Its text, drawn in the
# levels' colours, has pixels where green, red or yellow clearly leads; plain text is grey.
hues() {
    import -window "$main" -crop 558x324+129+0 png:- |
        /usr/bin/convert png:- -unique-colors -depth 8 txt:- |
        sed -nE 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p' |
        awk '$2 > $1 + 60 && $2 > $3 + 60 { g = 1 }
             $1 > $2 + 80 && $1 > $3 + 80 { r = 1 }
             $1 > $3 + 60 && $2 > $3 + 60 && $1 - $2 < 60 && $2 - $1 < 60 { y = 1 }
             END { printf "%s%s%s", g ? "green " : "", y ? "yellow " : "", r ? "red" : "" }'
}
for _ in $(seq 300); do
    found=$(hues)
    [ "$found" = "green yellow red" ] && break
    sleep 0.1
done
import -window root "$out/velmora-ansi-colours.png"
[ "$found" = "green yellow red" ] || fail "colours drawn in the receive area: '$found'"
echo "PASS: a coloured boot log shown in its colours and saved byte for byte under Xvfb"
