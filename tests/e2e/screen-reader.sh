#!/usr/bin/env bash
# What a screen reader hears of the program, over the accessibility bus:
# the entries tell their units, and after 「分析」 the result is voiced at
# once, as a change of the focused control's description, whether 「分析」
# was clicked (the button takes the focus) or pressed through assistive
# technology (the focus stays in the entry). Usage: screen-reader.sh BMI
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
APP=$1
failures=0

# Listens for what a screen reader hears while the command given runs, and
# prints it once the listening time is over.
heard_while() {
    local log=$E2E_TMP/heard
    atspi listen "$APP_PID" 4 >"$log" &
    local listener=$!
    within_ms 5000 0.1 grep -q '^listening' "$log"
    "$@"
    wait "$listener"
    sed 1d "$log"
}

# Starts the program and answers its greeting.
started() {
    start_app
    walk_greeting Return || { echo "the greeting could not be answered"; return 1; }
}

ended() {
    click_at "$MAIN_WINDOW" 490 733
    expect_exit 0 || { echo "「結束程式」 did not end the program"; return 1; }
}

entries_tell_their_units() {
    local height weight
    started || return 1
    height=$(atspi description-of "$APP_PID" 請輸入身高：)
    weight=$(atspi description-of "$APP_PID" 請輸入體重：)
    echo "height box: $height; weight box: $weight"
    [[ $height == *公分* && $weight == *公斤* ]] && ended
}

click_analyse() {
    enter_values "$MAIN_WINDOW" 170 65
    click_at "$MAIN_WINDOW" 400 312
    sleep 1
}

press_analyse_from_the_weight_box() {
    enter_values "$MAIN_WINDOW" 170 75
    atspi press "$APP_PID" 分析 >/dev/null
    sleep 1
}

# True when, while the command $2 runs in a freshly greeted program, a
# screen reader hears the line $1 ("role<TAB>name<TAB>focused<TAB>what").
heard_at_once() {
    local want=$1 heard
    shift
    started || return 1
    heard=$(heard_while "$@")
    echo "$heard"
    grep -qxF "$want" <<<"$heard" && ended
}

a_click_on_analyse_is_heard_at_once() {
    heard_at_once "$(printf 'push button\t分析\tfocused\tBMI 22.49，正常範圍 (18.5 ≦ BMI < 24)，健康體重 54～69 公斤，在範圍內')" \
        click_analyse
}

a_press_through_assistive_technology_is_heard_at_once() {
    heard_at_once "$(printf 'text\t請輸入體重：\tfocused\tBMI 25.95，過重 (24 ≦ BMI < 27)，健康體重 54～69 公斤，超出 6 公斤')" \
        press_analyse_from_the_weight_box
}

start_desktop || exit 1
trap 'stop_accessibility; stop_desktop' EXIT
start_accessibility || exit 1
check "the entry boxes tell their units" entries_tell_their_units
check "a click on 「分析」 is heard at once" a_click_on_analyse_is_heard_at_once
check "a press through assistive technology is heard at once" a_press_through_assistive_technology_is_heard_at_once

echo "$failures failed"
[ "$failures" -eq 0 ]
