#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the simulated board on a pseudo-terminal and Velmora with COM1 pointed at it.
# Usage: scripts/run-with-simulated-board.sh [lines per second, default 2] [--numbers]
# (--numbers: the board prints sensor readings to plot instead of text lines)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
rate="${1:-2}"
shift || true
link="$(mktemp -u /tmp/velmora-board.XXXXXX)"
python3 "$here/simulated_board.py" --rate "$rate" --link "$link" "$@" &
board=$!
trap 'kill "$board" 2>/dev/null || true' EXIT
while [ ! -e "$link" ]; do sleep 0.05; done
VELMORA_COM1="$link" "$here/run.sh"
