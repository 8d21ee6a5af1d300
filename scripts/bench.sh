#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a Release tree and runs every benchmark: receive throughput, the window's response
# during a flood and idle cost; the frame check; hand-over of a large send area and the file
# send's pace; start-up time and memory; the plot window's figures. Each figure is printed
# beside its target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$(nproc)" --target velmora bench_plot bench_receive bench_send \
    bench_checksum
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
build-release/bench/bench_receive
build-release/bench/bench_send
build-release/bench/bench_checksum
QT_QPA_PLATFORM=xcb bench/startup.sh build-release
bench/plot.sh build-release
