#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the plot benchmark under a private Xvfb display. Usage: bench/plot.sh BUILD_DIR [--seconds N]
set -euo pipefail
build=$1
shift
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/scripts/xvfb-session.sh"
"$build/bench/bench_plot" "$@"
