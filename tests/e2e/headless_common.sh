# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the headless end-to-end tests: a work folder removed at exit with the device's
# socat ($socat_pid) and the program run in the background ($app), if any; fail; wait_for.
work=$(mktemp -d)
socat_pid=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$socat_pid" ] && kill "$socat_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until the condition ($@) holds, at most about a minute.
wait_for() {
    local i
    for i in $(seq 1200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
