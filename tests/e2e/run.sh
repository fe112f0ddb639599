#!/usr/bin/env bash
# The real program on a real X server with a window manager, driven by
# xdotool; the result panel is read back over the accessibility bus.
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
    settle
    shot greeting
    # The window under the dialog refuses clicks: "結束程式" does not end the program.
    click_at "$win" 490 733
    settle
    kill -0 "$APP_PID" 2>/dev/null || { echo "the exit button worked behind the greeting"; return 1; }
    xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
    dialog=$(wait_window 請輸入使用者名稱) || return 1
    settle
    shot name-dialog
    xdotool type --delay 20 Alice
    xdotool key --clearmodifiers Return
    dialog=$(wait_window 姓名確認) || return 1
    settle
    shot confirmation
    # Esc does not answer the confirmation, and neither does a close request
    # from the window manager (Alt+F4 in openbox, like its close button).
    xdotool key --clearmodifiers Escape
    xdotool key --clearmodifiers alt+F4
    settle
    [ -n "$(windows_titled '^姓名確認$')" ] || { echo "Esc or close answered the box"; return 1; }
    click_at "$win" 490 733
    settle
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
    settle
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
    settle
    xdotool windowactivate --sync "$win"
    kill "$other_pid" 2>/dev/null
    no_greeting_dialog || { echo "the greeting came back after switching programs"; return 1; }
    click_at "$win" 490 733
    expect_exit 0
}

# Types a height and a weight into the window and presses "分析"; the
# caller waits for what that brings.
analyse() {
    local win=$1
    enter_values "$win" "$2" "$3"
    click_at "$win" 400 312
}

# True when the result panel, read over the accessibility bus as a screen
# reader reads it, shows the figure $1 (empty for none) and the result line
# $2. PANEL_SEEN keeps what it read, for the report of a panel that never
# came to say it.
panel_shows() {
    local readable
    PANEL_SEEN="line '$(atspi text-of "$APP_PID" 分析結果)'"
    readable=$(atspi readable "$APP_PID")
    PANEL_SEEN+=", figure '$(grep -m1 -oP '^label\tBMI \K.*' <<<"$readable")'"
    [ "$PANEL_SEEN" = "line '$2', figure '$1'" ]
}

# Analyses the entries $2 and $3 in the window $1 and waits up to 30 s for
# the panel to show the figure $4 and the line $5; keeps a screenshot named $6.
analysis_shows() {
    analyse "$1" "$2" "$3"
    within_ms 30000 0.2 panel_shows "$4" "$5" && { shot "$6"; return 0; }
    echo "$2 cm, $3 kg: the panel shows $PANEL_SEEN; the boxes hold '$(atspi text-of "$APP_PID" 請輸入身高：)'" \
        "and '$(atspi text-of "$APP_PID" 請輸入體重：)'; windows of the program: $(program_windows | tr '\n' ';')"
    return 1
}

result_panel_shows_each_kind_of_result() {
    local win
    start_app
    win=$(greet) || return 1
    analysis_shows "$win" 170 65 22.49 '正常範圍 (18.5 ≦ BMI < 24)，健康體重 53.5～69.3 公斤，在範圍內' panel-normal || return 1
    analysis_shows "$win" 170 75 25.95 '過重 (24 ≦ BMI < 27)，健康體重 53.5～69.3 公斤，超出 5.7 公斤' panel-overweight || return 1
    analysis_shows "$win" 300 65 7.22 '數值超出常見範圍，請確認身高（公分）與體重（公斤）' panel-implausible || return 1
    analysis_shows "$win" -170 65 '' '身高與體重須為正整數（公分、公斤）' panel-negative || return 1
    no_greeting_dialog || { echo "a dialog opened during the analyses"; return 1; }
    click_at "$win" 490 733
    expect_exit 0
}

exit_button_ends_the_program() {
    local win
    start_app
    win=$(greet) || return 1
    settle
    shot main-window
    click_at "$win" 490 733
    expect_exit 0
}

# The designed rectangle is the outer one, frame included.
window_has_its_designed_outer_rectangle() {
    local win geometry X Y WIDTH HEIGHT l r t b
    start_app
    win=$(greet) || return 1
    # The client's true position under a reparenting window manager is its
    # origin translated to the root, as xwininfo gives it, not its position
    # in the frame.
    read -r X Y WIDTH HEIGHT < <(client_rectangle "$win")
    read -r l r t b < <(frame_extents "$win")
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
# The result panel is read back as a screen reader reads it.
start_accessibility || exit 1

check "the greeting, name dialog and confirmation come in order and block the window" \
    greeting_runs_in_order_and_blocks_the_window
check "the greeting does not come back after messages or a change of program" greeting_does_not_come_back
check "the result panel shows each kind of result" result_panel_shows_each_kind_of_result
check "the exit button ends the program with status 0" exit_button_ends_the_program
check "the window has its designed outer rectangle" window_has_its_designed_outer_rectangle
check "Alt+F4 ends the program with status 0" alt_f4_ends_the_program

report_time
echo "$failures failed"
[ "$failures" -eq 0 ]
