#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the receive model against its reference model for a number of seconds (default 600),
# then its reading of ANSI colours (whole against cut into reads) for a quarter of that,
# in a build tree of its own (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer). Starts from the corpus in tests/fuzz/corpus; new inputs go to
# build-fuzz/corpus, a failing one to build-fuzz/ (crash-*), which the fuzzer then names.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/install-deps.sh
cmake -S . -B build-fuzz -DVELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target receive_fuzzer colour_fuzzer
mkdir -p build-fuzz/corpus build-fuzz/colour-corpus
cd build-fuzz
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./tests/fuzz/receive_fuzzer -max_total_time="$seconds" -max_len=8192 -len_control=10 -timeout=20 \
    -print_final_stats=1 corpus ../tests/fuzz/corpus
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./tests/fuzz/colour_fuzzer -max_total_time="$(( (seconds + 3) / 4 ))" -max_len=4096 -timeout=20 \
    -print_final_stats=1 colour-corpus ../tests/fuzz/colour-corpus
