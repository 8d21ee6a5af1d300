#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a Release tree and runs every benchmark: receive throughput, the window's response
# during a flood and idle cost; the frame check; hand-over of a large send area and the file
# send's pace; scripts' answer, start and stop beside picocom, tio and expect; file transfers
# beside lrzsz's programs; start-up time and memory; the plot window's figures; a board on
# another host through ser2net beside socat. Each figure is printed beside its target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$(nproc)" --target velmora bench_console bench_plot bench_receive \
    bench_send bench_checksum bench_script bench_remote bench_transfer
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
build-release/bench/bench_receive
build-release/bench/bench_send
build-release/bench/bench_checksum
build-release/bench/bench_console
build-release/bench/bench_script build-release/velmora
build-release/bench/bench_remote
build-release/bench/bench_transfer
QT_QPA_PLATFORM=xcb bench/startup.sh build-release
bench/plot.sh build-release
