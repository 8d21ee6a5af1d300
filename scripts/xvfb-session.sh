# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the whole-program checks and the start-up benchmark: a private Xvfb display,
# a work folder, and a pseudo-terminal pair for COM1. Everything started is stopped on exit.
# Sets: work (folder), DISPLAY, XDG_RUNTIME_DIR, com1 (the program's end), board (the device's
# end); appends to pids what it starts. Gives fail(), window() and pixel().
work=$(mktemp -d)
# The programs started here show their windows on this session's X server, whatever platform
# the caller chose for its own widget tests.
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# Each session starts as a first run: no choices remembered from an earlier one.
export XDG_CONFIG_HOME=$work/config
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The server picks a free display number and writes it once it accepts connections; it
# must not reset when the last client leaves, or the next program started finds no server.
Xvfb -displayfd 1 -noreset -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start within 30 s"
export DISPLAY=:$(head -n 1 "$work/display")
xdpyinfo >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"

com1=$work/com1
board=$work/board
socat pty,raw,echo=0,link="$com1" pty,raw,echo=0,link="$board" &
pids+=($!)
for _ in $(seq 300); do [ -e "$com1" ] && [ -e "$board" ] && break; sleep 0.1; done
[ -e "$com1" ] && [ -e "$board" ] || fail "no pseudo-terminal pair after 30 s"

# Waits up to 30 s for a visible window whose title matches; prints its id.
window() {
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# The colour of one pixel of the screen, as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 |
        sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# Clicks 保存 in the main window ($1), types the path $2 into the save dialog, and clicks 保存
# again (it keeps the chosen name and asks nothing) until $2.txt holds the bytes whose
# `od -An -tx1` is $3: on a busy machine the bytes may still be on their way. Sets saved to
# what the file holds last; fails when nothing is saved.
save_received() {
    local main=$1 path=$2 expected=$3 dialog attempt
    # 保存 sits at 8,132 in the receive controls, whose panel starts at 1,163 in the window.
    xdotool mousemove --window "$main" 33 307 click 1
    # Qt's own dialog speaks the window's language: 另存为 (Save As).
    dialog=$(window '^另存为$') || fail "the save dialog did not appear"
    # On a slow machine keys typed as the dialog appears may reach no field yet, and a Return
    # typed while the name field's completion list is open only closes the list: while the
    # dialog stays open, the name is typed again and confirmed again.
    for attempt in $(seq 10); do
        if xdotool search --onlyvisible --name '^另存为$' 2>/dev/null | grep -qx "$dialog"; then
            xdotool windowfocus --sync "$dialog"
            if ((attempt % 2 == 1)); then
                xdotool key ctrl+a
                xdotool type "$path"
            fi
            xdotool key Return
        fi
        for _ in $(seq 30); do [ -e "$path.txt" ] && break 2; sleep 0.1; done
    done
    if [ ! -e "$path.txt" ]; then
        local state=closed
        xdotool search --onlyvisible --name '^另存为$' >/dev/null 2>&1 && state="still open"
        fail "nothing was saved as $path.txt; the save dialog is $state"
    fi
    for _ in $(seq 300); do
        saved=$(od -An -tx1 "$path.txt")
        [ "$saved" = "$expected" ] && return 0
        sleep 0.1
        xdotool mousemove --window "$main" 33 307 click 1
    done
}
