#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Velmora needs to build, run and test; skips what is there.
set -euo pipefail

packages=(
    cmake g++ make                                # build
    qt6-base-dev qt6-serialport-dev qt6-qpa-plugins # Qt 6 Widgets and SerialPort
    fonts-wqy-zenhei                              # Chinese captions and the fixed-pitch areas
    libqcustomplot-dev libqcustomplot2.1-qt6      # the plot window (QCustomPlot, its Qt 6 build)
    xvfb xauth xdotool imagemagick x11-utils      # whole-program checks and screenshots
    socat python3 bc                              # pseudo-terminal devices, the simulated board, benchmarks
    ser2net python3-serial                        # remote ports' other ends: ser2net, pyserial's RFC 2217 server
    microcom                                      # a client of the shared port (its telnet mode)
    clang libclang-rt-14-dev                      # the fuzz run (libFuzzer's header and runtime)
    qt6-l10n-tools                                # lupdate and lrelease: the English translation
    qt6-translations-l10n                         # Qt's own texts in Chinese (qtbase_zh_CN.qm)
    libqcustomplot-dev libqcustomplot2.1-qt6      # the plot
    libboost-dev                                  # checksums (Boost.CRC)
    libvterm-dev vttest                           # the console's terminal engine, and its test screens
    less vim                                      # the pager and the editor the console's tests run
    liblua5.4-dev pkg-config                      # scripts (Lua 5.4, embedded)
    picocom tio expect                            # the script benchmark's peers
    desktop-file-utils appstream dpkg-dev         # the desktop entry's and metainfo's validators, the .deb
    lintian man-db                                # the .deb's check, the manual page
    lrzsz gkermit python3-xmodem                  # file transfers: ZMODEM, Kermit, the tests' XMODEM peer
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
