#!/usr/bin/env bash
# Names in any script as the program shows them and as a screen reader hears
# them: a right-to-left name, a mixed one, one with an emoji and a long one
# are put into the name box through assistive technology, confirmed, and
# then shown on the result panel's name line, whose left edge is the same
# for every name; the line's accessible name is the whole name. The
# windows say what they are: the main window a frame named by its caption,
# each dialog a modal dialog. Give a folder as second argument to keep the
# screenshots of the confirmation and of the panel for each name.
# Usage: names.sh BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
failures=0

# Where the name line lies in the window: the panel at 48,344, the line at
# 24,16 in it, 385 by 52 pixels.
NAME_LINE=385x52+72+360

WINDOWS_SEEN=
NAME=
SHOT_PREFIX=

# While the greeting runs: the name goes into the name box as a screen
# reader's edit puts it, each window's role and states are noted, and the
# confirmation is kept as a screenshot.
greeting_step() {
    atspi windows "$APP_PID" >>"$WINDOWS_SEEN"
    case $1 in
    name-box) atspi set-text "$APP_PID" "$NAME" >/dev/null ;;
    # A screenshot waits until the confirmation is drawn.
    confirmation) [ -z "$SHOTS" ] || settle >/dev/null; shot "$SHOT_PREFIX-confirmation" ;;
    esac
}

greeted_as() {
    NAME=$1
    SHOT_PREFIX=$2
    WINDOWS_SEEN=$E2E_TMP/windows-$2
    : >"$WINDOWS_SEEN"
    GREETING_NAME='' GREETING_HOOK=greeting_step started
}

# The column of the name line's first ink in the window $1, from its left end.
name_line_left_edge() {
    import -window "$1" "$E2E_TMP/window.png"
    convert "$E2E_TMP/window.png" -crop "$NAME_LINE" +repage -fuzz 10% -trim -format '%X' info: | tr -d +
}

# $1 the name, $2 a word for the screenshots.
a_name_is_shown_whole_to_a_screen_reader_from_the_left() {
    local readable edge
    greeted_as "$1" "$2" || return 1
    atspi set-text-of "$APP_PID" 請輸入身高： 170 >/dev/null
    atspi set-text-of "$APP_PID" 請輸入體重： 65 >/dev/null
    atspi press "$APP_PID" 分析 >/dev/null
    within_ms 20000 0.1 eval '[ -n "$(atspi text-of "$APP_PID" 分析結果)" ]' || { echo "no result"; return 1; }
    # The panel is looked at in a screenshot once it is drawn.
    settle >/dev/null
    shot "$2-panel"
    readable=$(atspi readable "$APP_PID")
    grep -qxF "$(printf 'label\t%s' "$1")" <<<"$readable" || { echo "the name line does not read '$1': $readable"; return 1; }
    edge=$(name_line_left_edge "$MAIN_WINDOW")
    echo "$2: the name starts $edge pixels into its line"
    echo "$edge" >>"$LEFT_EDGES"
    [ -n "$edge" ] && [ "$edge" -lt 8 ] && ended
}

# The windows noted during the last greeting: the frame of the main window
# named by its caption, and the greeting, the name box and the confirmation
# as dialogs that say they are modal.
windows_say_what_they_are() {
    local seen=$E2E_TMP/windows-latin caption
    cat "$seen"
    grep -qP '^frame\tForm1\t' "$seen" || { echo "the main window is no frame named Form1"; return 1; }
    for caption in "$TITLE" 請輸入使用者名稱 姓名確認; do
        grep -qP "^dialog\t\Q$caption\E\t(.* )?modal( |\$)" "$seen" || { echo "no modal dialog '$caption'"; return 1; }
    done
}

# An entry the user cannot edit refuses an assistive edit too, and says so.
a_read_only_entry_refuses_an_assistive_edit() {
    local answer text
    started || return 1
    answer=$(atspi set-text-of "$APP_PID" 分析結果 changed 2>&1)
    text=$(atspi text-of "$APP_PID" 分析結果)
    echo "set-text on the result box: $answer; its text: '$text'"
    [[ $answer == refused* && -z $text ]] && ended
}

start_desktop || exit 1
trap 'stop_accessibility; stop_desktop' EXIT
start_accessibility || exit 1
LEFT_EDGES=$E2E_TMP/left-edges
: >"$LEFT_EDGES"
check "a right-to-left name" a_name_is_shown_whole_to_a_screen_reader_from_the_left 'שלום עליכם' rtl
check "a mixed-direction name" a_name_is_shown_whole_to_a_screen_reader_from_the_left 'مريم 陳 שלום עליכם' mixed
check "an emoji name" a_name_is_shown_whole_to_a_screen_reader_from_the_left '😀👨‍👩‍👧 王小明' emoji
check "a long right-to-left name" a_name_is_shown_whole_to_a_screen_reader_from_the_left \
    'مريم 陳 שלום עליכם مريم 陳 שלום עליכם مريم 陳 שלום עליכם' long-rtl
check "a long name" a_name_is_shown_whole_to_a_screen_reader_from_the_left \
    '陳大文王小明李四張三陳大文王小明李四張三陳大文王小明李四張三' long
check "a Latin name" a_name_is_shown_whole_to_a_screen_reader_from_the_left 'Alice Smith' latin
verify "the windows say what they are" windows_say_what_they_are
# The first glyphs' own margins differ by a few pixels; a name pushed to the
# other side would start some 300 pixels in.
verify "every name starts at the same place" eval '[ "$(($(sort -n "$LEFT_EDGES" | tail -1) - $(sort -n "$LEFT_EDGES" | head -1)))" -le 5 ]'
check "a read-only entry refuses an assistive edit" a_read_only_entry_refuses_an_assistive_edit

report_time
echo "$failures failed"
[ "$failures" -eq 0 ]
