#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's test command, scripts/test.sh, in a fresh Debian 12 root, as on a new
# machine: the packages scripts/install-deps.sh installs are all the build and the tests get.
# The checkout as it stands (without its build trees) is copied to /srv/velmora in the root.
# Usage (as root, with debootstrap): scripts/try-tests.sh [folder]
# With a folder (a new one), the root is made there and kept, build trees and all, to look at
# what failed; without one, it is made in /var/tmp and removed at the end.
# It takes long: the root, the packages, two builds of everything and the whole suite twice.
set -euo pipefail
# All in one function, read whole before it runs: the checkout may change during the hours the
# run takes, this script with it.
main() {
    cd "$(dirname "$0")/.."
    source scripts/debian-root.sh
    start=$(date +%s)
    # The checkout as it is now, not as it may be once the root is ready.
    checkout=$(mktemp)
    tar --exclude='./build*' -cf "$checkout" .
    make_debian_root "${1:-}"

    echo "== Copying the checkout to /srv/velmora"
    mkdir -p "$root/srv/velmora"
    tar -xf "$checkout" -C "$root/srv/velmora"
    rm -f "$checkout"

    echo "== scripts/test.sh in the new root"
    status=0
    in_root bash -c 'cd /srv/velmora && scripts/test.sh' || status=$?
    echo "== scripts/test.sh ended with $status after $(($(date +%s) - start)) s"
    exit "$status"
}
main "$@"
