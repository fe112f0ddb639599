#!/usr/bin/env bash
# The real program on screens other than the designed one: smaller ones,
# ones with a panel, and high-resolution ones.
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
    start_app
    win=$(greet) || return 1
    settle
    shot high-dpi
    read -r _ _ width _ < <(client_rectangle "$win")
    [ "$width" -ge 1070 ] && [ "$width" -le 1090 ] || { echo "client width $width, not about 2 x 541"; return 1; }
    click_at "$win" 980 1466
    expect_exit 0
}

# The screens, each as "size dpi panel size-of-the-window":
# - the panel is the height of a task bar along the bottom, 0 for none;
# - the window keeps its designed outer rectangle, keeps its designed size
#   (543x788) and only moves inside, or is scaled down to fit.
# At 144 dpi the window would be 1.5 times its designed size, taller than
# the screen, so it is scaled down too.
SCREENS=(
    "1280x1024 96 0 designed"
    "1366x768 96 0 fit"
    "1366x768 96 40 fit"
    "1280x800 96 0 543x788"
    "1920x1080 144 48 fit"
)

# The window's outer rectangle once it has come to rest, "x y width height".
OUTER=

designed_rectangle() {
    [ "$OUTER" = "730 15 543 788" ] && return 0
    echo "outer rectangle $OUTER"
    return 1
}

designed_size() {
    local w h
    read -r _ _ w h <<<"$OUTER"
    [ "${w}x$h" = 543x788 ] && return 0
    echo "outer size ${w}x$h"
    return 1
}

# Scaled just enough: the window fits the work area and reaches its height
# or its width (within the rounding of a scaled layout).
scaled_just_enough() {
    local w h ww wh
    read -r _ _ w h <<<"$OUTER"
    read -r _ _ ww wh < <(work_area)
    if [ "$w" -le "$ww" ] && [ "$h" -le "$wh" ] && { [ "$h" -ge $((wh - 6)) ] || [ "$w" -ge $((ww - 6)) ]; }; then
        return 0
    fi
    echo "outer size ${w}x$h in a work area of ${ww}x$wh"
    return 1
}

# Scaled uniformly: the client area keeps the proportions it has unscaled
# at this resolution, within 1 %. The frame does not scale, so unscaled the
# client is the designed outer size at this dpi less the frame.
scaled_uniformly() {
    local win=$1 dpi=$2 cw ch l r t b dw dh diff
    read -r _ _ cw ch < <(client_rectangle "$win")
    read -r l r t b < <(frame_extents "$win")
    # The unscaled client, in 1/96 pixels so that it stays whole.
    dw=$((543 * dpi - 96 * (l + r)))
    dh=$((788 * dpi - 96 * (t + b)))
    diff=$((cw * dh - ch * dw))
    [ $((${diff#-} * 100)) -le $((dw * ch)) ] && return 0
    echo "client ${cw}x$ch; unscaled it is $((dw / 96))x$((dh / 96)) at $dpi dpi"
    return 1
}

# Checks each greeting dialog while it is up (the hook of walk_greeting).
dialog_inside() {
    verify "$SCREEN: the $1 dialog lies inside the work area, frame included" inside_work_area "$2"
    shot "$SCREEN_SHOT-$1"
}

# On one screen: the work area is what the panel leaves, each greeting
# dialog and then the main window lie inside it, the window has the size the
# screen allows, and a click on 「結束程式」 where it is drawn ends the program.
whole_window_visible() {
    local size=$1 dpi=$2 panel=$3 expected=$4 width height win
    SCREEN="${size} at $dpi dpi$([ "$panel" -gt 0 ] && echo ", with a $panel px panel")"
    SCREEN_SHOT="screen-$size-${dpi}dpi-panel$panel"
    start_desktop "${size}x24" "$dpi" || return 1
    # start_panel checks that the panel's strip leaves the work area.
    if [ "$panel" -gt 0 ]; then start_panel "$panel" || return 1; fi
    start_accessibility || return 1
    start_app
    GREETING_HOOK=dialog_inside
    walk_greeting Return
    local greeted=$?
    GREETING_HOOK=
    [ "$greeted" -eq 0 ] || return 1
    win=$MAIN_WINDOW
    verify "$SCREEN: the main window lies inside the work area, frame included" inside_work_area "$win"
    OUTER=$(outer_rectangle "$win")
    shot "$SCREEN_SHOT-main"
    case $expected in
        designed) verify "$SCREEN: the window has its designed outer rectangle 730,15 543x788" designed_rectangle ;;
        543x788) verify "$SCREEN: the window keeps its designed size 543x788" designed_size ;;
        fit)
            verify "$SCREEN: the window is scaled down just enough to fit" scaled_just_enough
            verify "$SCREEN: the window is scaled uniformly" scaled_uniformly "$win" "$dpi"
            ;;
    esac
    click_button "$win" 結束程式 || return 1
    expect_exit 0 || { pointer_in_work_area; return 1; }
}

trap stop_desktop EXIT
trap 'exit 130' INT TERM HUP

check "at 192 dpi the layout is doubled once" layout_is_doubled_once
stop_desktop
for screen in "${SCREENS[@]}"; do
    read -r size dpi panel expected <<<"$screen"
    check "$size at $dpi dpi, panel $panel px: a click on 「結束程式」 ends the program with status 0" \
        whole_window_visible "$size" "$dpi" "$panel" "$expected"
    stop_desktop
done

report_time
echo "$failures failed in $SECONDS s"
[ "$failures" -eq 0 ]
