#!/usr/bin/env bash
# What a screen reader hears of the program, over the accessibility bus:
# the entries tell their units, and after 「分析」 the result is voiced at
# once, as a change of the focused control's description, whether 「分析」
# was clicked (the button takes the focus) or pressed through assistive
# technology (the focus stays in the entry). A child's age, months, sex and
# waist typed from the keyboard alone give the children's standard, which
# the voiced result names and the panel reads back; the band picture is
# described in words for each result; on a high-resolution
# screen and a small one with a panel, no two controls overlap.
# Usage: screen-reader.sh BMI
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
APP=$1
failures=0

# Listens for what a screen reader hears while the command $2 runs, until
# it hears the line $1 or 30 s have passed after the command, and prints
# what it heard; how long after the command it came goes to stderr.
heard_while() {
    local want=$1
    shift
    drv listen-start "$APP_PID" || return 1
    "$@"
    drv listen-wait "$want" 30
    drv listen-stop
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
}

press_analyse_from_the_weight_box() {
    enter_values "$MAIN_WINDOW" 170 75
    atspi press "$APP_PID" 分析 >/dev/null
}

# True when, while the command $2 runs in a freshly greeted program, a
# screen reader hears the line $1 ("role<TAB>name<TAB>focused<TAB>what").
heard_at_once() {
    local want=$1 heard
    shift
    started || return 1
    heard=$(heard_while "$want" "$@")
    echo "$heard"
    grep -qxF "$want" <<<"$heard" && ended
}

# Without an age, the adult standard, and a reminder that children have one of their own.
ADULT='，依成人標準。未滿 18 歲請填年齡與性別'

a_click_on_analyse_is_heard_at_once() {
    heard_at_once "$(printf 'push button\t分析\tfocused\tBMI 22.49，正常範圍 (18.5 ≦ BMI < 24)，健康體重 53.5～69.3 公斤，在範圍內%s' "$ADULT")" \
        click_analyse
}

a_press_through_assistive_technology_is_heard_at_once() {
    heard_at_once "$(printf 'text\t請輸入體重：\tfocused\tBMI 25.95，過重 (24 ≦ BMI < 27)，健康體重 53.5～69.3 公斤，超出 5.7 公斤%s' "$ADULT")" \
        press_analyse_from_the_weight_box
}

# From the height box, with keys only: each entry in tab order, the sex by
# an arrow and Space, and Enter on 「分析」.
type_a_girl_by_keys() {
    local key
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 124
    for key in Tab:25 Tab:7 Tab:6; do
        xdotool key --clearmodifiers "${key%%:*}" ctrl+a
        xdotool type --delay 20 "${key#*:}"
    done
    xdotool key --clearmodifiers Tab Right space Tab
    xdotool type --delay 20 60
    xdotool key --clearmodifiers Tab Return
}

WANT_RESULT='正常範圍 (13.7 ≦ BMI < 18)，健康體重 21.1～27.6 公斤，在範圍內'
WANT_WAIST='兒童及青少年的腰圍在此沒有判斷標準'

a_childs_entries_typed_by_keys_give_the_childrens_standard() {
    local heard result readable want
    started || return 1
    want=$(printf 'push button\t分析\tfocused\tBMI 16.25，%s，依兒童及青少年標準（女生 7.5 歲）。%s' \
        "$WANT_RESULT" "$WANT_WAIST")
    heard=$(heard_while "$want" type_a_girl_by_keys)
    echo "$heard"
    grep -qxF "$want" <<<"$heard" || return 1
    result=$(atspi text-of "$APP_PID" 分析結果)
    readable=$(atspi readable "$APP_PID")
    echo "result box: $result"
    [ "$result" = "$WANT_RESULT" ] || return 1
    grep -qxF "$(printf 'label\tBMI 16.25')" <<<"$readable" || { echo "no figure read: $readable"; return 1; }
    grep -qxF "$(printf 'label\t%s' "$WANT_WAIST")" <<<"$readable" || { echo "no waist line read: $readable"; return 1; }
    ended
}

# The band picture says in words what it shows, for each result: the
# standard, the band the index falls in, and the healthy weight.
the_picture_is_described() {
    local result height weight want described
    started || return 1
    for result in '170 65 BMI 22.49 落在正常範圍' '170 75 BMI 25.95 落在過重' '170 40 BMI 13.84 落在體重過輕（BMI < 18.5），低於圖的刻度'; do
        read -r height weight want <<<"$result"
        atspi set-text-of "$APP_PID" 請輸入身高： "$height" >/dev/null
        atspi set-text-of "$APP_PID" 請輸入體重： "$weight" >/dev/null
        atspi press "$APP_PID" 分析 >/dev/null
        within_ms 20000 0.1 eval 'described=$(atspi descriptions "$APP_PID" | grep "^image")'
        echo "$described"
        [[ $described == *成人標準* && $described == *"$want"* && $described == *"身高 170 公分的健康體重 53.5～69.3 公斤"* ]] || return 1
    done
    ended
}

# Every control of a result with all its lines, as a screen reader finds them on the screen.
nothing_overlaps() {
    local overlapping
    started || return 1
    atspi set-text-of "$APP_PID" 請輸入身高： 150 >/dev/null
    atspi set-text-of "$APP_PID" 請輸入體重： 70 >/dev/null
    atspi set-text-of "$APP_PID" 請輸入腰圍： 95 >/dev/null
    atspi press "$APP_PID" 分析 >/dev/null
    within_ms 20000 0.1 eval '[ -n "$(atspi text-of "$APP_PID" 分析結果)" ]' || { echo "no result"; return 1; }
    overlapping=$(atspi overlaps "$APP_PID")
    [ -z "$overlapping" ] || { echo "overlapping: $overlapping"; return 1; }
    atspi press "$APP_PID" 結束程式 >/dev/null
    expect_exit 0
}

# A desktop of size $1 at $2 dpi with a panel $3 pixels high (0 for none).
on_desktop() {
    stop_accessibility
    stop_desktop
    start_desktop "$1" "$2" || return 1
    if [ "$3" -gt 0 ]; then start_panel "$3" || return 1; fi
    start_accessibility
}

start_desktop || exit 1
trap 'stop_accessibility; stop_desktop' EXIT
start_accessibility || exit 1
check "the entry boxes tell their units" entries_tell_their_units
check "a click on 「分析」 is heard at once" a_click_on_analyse_is_heard_at_once
check "a press through assistive technology is heard at once" a_press_through_assistive_technology_is_heard_at_once
check "a child's entries typed by keys give the children's standard" a_childs_entries_typed_by_keys_give_the_childrens_standard
check "the picture is described in words" the_picture_is_described
check "nothing overlaps at 96 dpi" nothing_overlaps
on_desktop 2560x2048x24 192 0 || exit 1
check "nothing overlaps at 192 dpi" nothing_overlaps
on_desktop 1366x768x24 96 40 || exit 1
check "nothing overlaps on a small screen with a panel" nothing_overlaps

report_time
echo "$failures failed"
[ "$failures" -eq 0 ]
