#!/usr/bin/env bash
# The real program on a real X server with a window manager, driven by xdotool.
# Usage: run.sh path/to/BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"

greeting_runs_in_order_and_blocks_the_window() {
    start_app
    local win dialog
    win=$(wait_window Form1) || return 1
    dialog=$(wait_window "$TITLE") || return 1
    sleep 0.5
    shot greeting
    # The window under the dialog refuses clicks: "結束程式" does not end the program.
    click_at "$win" 490 733
    sleep 0.5
    kill -0 "$APP_PID" 2>/dev/null || { echo "the exit button worked behind the greeting"; return 1; }
    xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
    dialog=$(wait_window 請輸入使用者名稱) || return 1
    sleep 0.3
    shot name-dialog
    xdotool type --delay 20 Alice
    xdotool key --clearmodifiers Return
    dialog=$(wait_window 姓名確認) || return 1
    sleep 0.3
    shot confirmation
    # Esc does not answer the confirmation, and neither does a close request
    # from the window manager (Alt+F4 in openbox, like its close button).
    xdotool key --clearmodifiers Escape
    xdotool key --clearmodifiers alt+F4
    sleep 0.5
    [ -n "$(windows_titled '^姓名確認$')" ] || { echo "Esc or close answered the box"; return 1; }
    click_at "$win" 490 733
    sleep 0.3
    kill -0 "$APP_PID" 2>/dev/null || { echo "the exit button worked behind the confirmation"; return 1; }
    # No asks again, Yes ends the loop.
    xdotool key --clearmodifiers n
    wait_window 請輸入使用者名稱 >/dev/null || return 1
    xdotool key --clearmodifiers Return
    wait_window 姓名確認 >/dev/null || return 1
    xdotool key --clearmodifiers Return
    no_greeting_dialog || { echo "a dialog came back after Yes"; return 1; }
    click_at "$win" 490 733
    expect_exit 0
}

# Waits for a message captioned with the program's title, keeps a
# screenshot of it under the name given and answers it with Enter.
answer_message() {
    wait_window "$TITLE" >/dev/null || return 1
    sleep 0.3
    shot "$1"
    xdotool key --clearmodifiers Return
}

greeting_does_not_come_back() {
    local win
    start_app
    win=$(greet) || return 1
    # The analysis of "0" and "0" asks for values.
    click_at "$win" 400 312
    answer_message enter-values || return 1
    no_greeting_dialog || { echo "the greeting came back after the analysis message"; return 1; }
    # Text that is no integer is reported.
    analyse "$win" abc 0
    answer_message error-report || return 1
    no_greeting_dialog || { echo "the greeting came back after the error report"; return 1; }
    # Another program takes the focus and gives it back.
    xmessage -name other -title other "another program" &
    local other_pid=$! other
    other=$(wait_window other) || return 1
    xdotool windowactivate --sync "$other"
    sleep 0.3
    xdotool windowactivate --sync "$win"
    kill "$other_pid" 2>/dev/null
    no_greeting_dialog || { echo "the greeting came back after switching programs"; return 1; }
    click_at "$win" 490 733
    expect_exit 0
}

# Types a height and a weight into the window and presses "分析".
analyse() {
    local win=$1
    enter_values "$win" "$2" "$3"
    click_at "$win" 400 312
    sleep 0.3
}

result_panel_shows_each_kind_of_result() {
    local win
    start_app
    win=$(greet) || return 1
    analyse "$win" 170 65
    shot panel-normal
    analyse "$win" 170 75
    shot panel-overweight
    analyse "$win" 300 65
    shot panel-implausible
    analyse "$win" -170 65
    shot panel-negative
    no_greeting_dialog || { echo "a dialog opened during the analyses"; return 1; }
    click_at "$win" 490 733
    expect_exit 0
}

exit_button_ends_the_program() {
    local win
    start_app
    win=$(greet) || return 1
    sleep 0.3
    shot main-window
    click_at "$win" 490 733
    expect_exit 0
}

# The designed rectangle is the outer one, frame included.
window_has_its_designed_outer_rectangle() {
    local win geometry extents X Y WIDTH HEIGHT l r t b
    start_app
    win=$(greet) || return 1
    # xwininfo, not xdotool, gives the client's true position under a reparenting window manager.
    X=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $4}')
    WIDTH=$(xwininfo -id "$win" | awk '/Width:/ {print $2}')
    HEIGHT=$(xwininfo -id "$win" | awk '/Height:/ {print $2}')
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"$extents"
    geometry="$((X - l)),$((Y - t)) $((WIDTH + l + r))x$((HEIGHT + t + b))"
    click_at "$win" 490 733
    expect_exit 0 || return 1
    [ "$geometry" = "730,15 543x788" ] || { echo "outer rectangle is $geometry"; return 1; }
}

alt_f4_ends_the_program() {
    local win
    start_app
    win=$(greet) || return 1
    xdotool windowactivate --sync "$win" key --clearmodifiers alt+F4
    expect_exit 0
}

start_desktop || exit 1
trap stop_desktop EXIT

check "the greeting, name dialog and confirmation come in order and block the window" \
    greeting_runs_in_order_and_blocks_the_window
check "the greeting does not come back after messages or a change of program" greeting_does_not_come_back
check "the result panel shows each kind of result" result_panel_shows_each_kind_of_result
check "the exit button ends the program with status 0" exit_button_ends_the_program
check "the window has its designed outer rectangle" window_has_its_designed_outer_rectangle
check "Alt+F4 ends the program with status 0" alt_f4_ends_the_program

echo "$failures failed"
[ "$failures" -eq 0 ]
