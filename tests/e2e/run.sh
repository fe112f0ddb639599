#!/usr/bin/env bash
# The real program on a real X server with a window manager, driven by xdotool.
# Usage: run.sh path/to/BMI [screenshot.png]
set -u
APP=$1
SHOT=${2:-}
. "$(dirname "$0")/lib.sh"

failures=0
check() {
    local name=$1
    shift
    if "$@"; then echo "PASS: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
}

start_desktop || exit 1
trap stop_desktop EXIT

exit_button_ends_the_program() {
    start_app
    local win
    win=$(wait_window Form1) || return 1
    sleep 0.5
    [ -n "$SHOT" ] && import -window root "$SHOT"
    # "結束程式" sits at 460,723 with a size of 65x22 in the window's client area.
    click_at "$win" 490 733
    expect_exit 0
}

# The designed rectangle is the outer one, frame included.
window_has_its_designed_outer_rectangle() {
    start_app
    local win geometry extents
    win=$(wait_window Form1) || return 1
    sleep 0.5
    # xwininfo, not xdotool, gives the client's true position under a reparenting window manager.
    X=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $4}')
    WIDTH=$(xwininfo -id "$win" | awk '/Width:/ {print $2}')
    HEIGHT=$(xwininfo -id "$win" | awk '/Height:/ {print $2}')
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"$extents"
    geometry="$((X - l)),$((Y - t)) $((WIDTH + l + r))x$((HEIGHT + t + b))"
    kill "$APP_PID"; wait "$APP_PID" 2>/dev/null; APP_PID=
    [ "$geometry" = "730,15 543x788" ] || { echo "outer rectangle is $geometry"; return 1; }
}

alt_f4_ends_the_program() {
    start_app
    local win
    win=$(wait_window Form1) || return 1
    sleep 0.3
    xdotool windowactivate --sync "$win" key --clearmodifiers alt+F4
    expect_exit 0
}

check "the exit button ends the program with status 0" exit_button_ends_the_program
check "the window has its designed outer rectangle" window_has_its_designed_outer_rectangle
check "Alt+F4 ends the program with status 0" alt_f4_ends_the_program

echo "$failures failed"
[ "$failures" -eq 0 ]
