#!/usr/bin/env bash
# Builds a Release tree and runs the receive benchmark: throughput through a pseudo-terminal,
# the window's response during a flood, and idle cost, each against its target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$(nproc)" --target bench_receive
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" build-release/bench/bench_receive
