#!/usr/bin/env bash
# The real program on screens other than the designed one.
# Usage: screens.sh path/to/BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"

# On a 192 dpi desktop (Xft.dpi 192, as a high-resolution screen sets it)
# the toolkit doubles every length, and the layout's own scaling rule must
# not scale it again: "結束程式" at 490,733 is now at 980,1466, and its click
# ends the program only if the layout was doubled exactly once.
layout_is_doubled_once() {
    local win width
    start_desktop 2560x2048x24 192 || return 1
    echo "Xft.dpi: 192" | xrdb -merge
    start_app
    win=$(greet) || return 1
    sleep 0.3
    shot high-dpi
    width=$(xwininfo -id "$win" | awk '/Width:/ {print $2}')
    [ "$width" -ge 1070 ] && [ "$width" -le 1090 ] || { echo "client width $width, not about 2 x 541"; return 1; }
    click_at "$win" 980 1466
    expect_exit 0
}

# On a 1366x768 laptop screen the window is moved inside the screen, so
# "結束程式" can still be reached.
window_fits_a_small_screen() {
    local win y
    start_desktop 1366x768x24 96 || return 1
    start_app
    win=$(greet) || return 1
    sleep 0.3
    shot small-screen
    y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $4}')
    [ $((y + 745)) -le 768 ] || { echo "the exit button ends at y $((y + 745)), below the screen"; return 1; }
    click_at "$win" 490 733
    expect_exit 0
}

trap stop_desktop EXIT
check "at 192 dpi the layout is doubled once" layout_is_doubled_once
stop_desktop
check "on a 1366x768 screen the whole window can be reached" window_fits_a_small_screen

echo "$failures failed"
[ "$failures" -eq 0 ]
