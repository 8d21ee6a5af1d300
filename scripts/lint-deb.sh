#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Velmora's .deb from a configured and built tree with CPack, in a folder of its own,
# and checks it with lintian, Debian's package checker: any error or warning fails.
# Usage: scripts/lint-deb.sh [build tree, default build] [folder for the package]
set -euo pipefail
tree=$(cd "${1:-build}" && pwd)
out=${2:-$tree/lint-deb}
rm -rf "$out"
mkdir -p "$out"
"${CPACK:-cpack}" --config "$tree/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/velmora_*.deb)
echo "lintian $(basename "$deb")"
# As root lintian says that it would rather not run so: not a finding about the package.
lintian --fail-on error,warning --display-level '>=info' "$deb" 2> >(grep -v 'root privileges' >&2)
