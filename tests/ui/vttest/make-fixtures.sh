#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws vttest's cursor-movement (menu 1) and screen-feature (menu 2) screens in tmux, the
# reference terminal, at 80 x 24, and keeps each screen's text as a fixture: menu-N-S.txt for
# screen S of menu N. The console's test feeds the same keys to vttest and compares its screen
# with these. Needs tmux and vttest.
set -euo pipefail
cd "$(dirname "$0")"
socket=velmora-vttest-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true' EXIT
# Screens per menu: each <RETURN> shows the next one.
declare -A screens=([1]=6 [2]=14)
for menu in 1 2; do
    tmux -L "$socket" kill-server 2>/dev/null || true
    TERM=xterm tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 24 "TERM=vt100 vttest"
    sleep 1
    tmux -L "$socket" send-keys "$menu" Enter
    for ((screen = 1; screen <= screens[$menu]; screen++)); do
        sleep 1
        tmux -L "$socket" capture-pane -p > "menu-$menu-$screen.txt"
        tmux -L "$socket" send-keys Enter
    done
done
