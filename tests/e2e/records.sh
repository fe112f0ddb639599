#!/usr/bin/env bash
# Kept results across two runs of the real program with the same name, in a
# data folder of the test's own: two results kept in the first run are
# listed, newest first, in the second run's record window, which a screen
# reader can read, whose picture is drawn and described, and which blocks
# the main window until Esc closes it; and which no keystroke too many
# wipes. Usage: records.sh BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
failures=0

DATA=$(mktemp -d)
trap 'stop_accessibility; stop_desktop; rm -rf "$DATA"' EXIT

two_results_are_kept() {
    started || return 1
    keep 170 65 22.49 || { echo "170/65 was not kept"; return 1; }
    keep 170 75 25.95 || { echo "170/75 was not kept"; return 1; }
    ended || return 1
    local file=$DATA/tw.bmicalculator.BMI/records.sqlite3
    [ "$(stat -c %a "$file")" = 600 ] && [ "$(stat -c %a "$(dirname "$file")")" = 700 ] \
        || { echo "modes $(stat -c '%a %n' "$file" "$(dirname "$file")")"; return 1; }
}

# The picture's area in the record window holds the adults' green band.
picture_drawn() {
    local win=$1 x y
    read -r x y _ < <(client_rectangle "$win")
    import -window root -crop "720x200+$((x + 16))+$((y + 348))" +repage "$E2E_TMP/picture.png"
    [ "$(convert "$E2E_TMP/picture.png" -fuzz 3% -fill black +opaque 'rgb(0,115,0)' -fill white -opaque 'rgb(0,115,0)' \
        -format '%[fx:mean>0]' info:)" = 1 ]
}

# What a screen reader reads: 25.95 is listed before 22.49. Sets readable.
listed_newest_first() {
    readable=$(atspi readable "$APP_PID")
    [ "$(grep -F "$(printf 'table cell\t')" <<<"$readable" | grep -E '\s(25\.95|22\.49)$' | cut -f2 | tr '\n' ' ')" \
        = '25.95 22.49 ' ]
}

the_next_run_lists_them() {
    local win readable described states
    started || return 1
    within_ms 30000 0.5 open_records || { echo "「歷史紀錄」 opened no window"; return 1; }
    win=$(wait_window 歷史紀錄) || return 1
    shot records
    within_ms 20000 0.5 listed_newest_first || { echo "the figures are not listed newest first: $readable"; return 1; }
    grep -qxF "$(printf 'label\t陳大文 的 BMI 紀錄')" <<<"$readable" || { echo "no heading"; return 1; }
    described=$(atspi descriptions "$APP_PID")
    grep -qF 'BMI 趨勢（依日期），共 2 筆：' <<<"$described" || { echo "the picture is not described: $described"; return 1; }
    grep -qF '22.49（正常範圍）' <<<"$described" && grep -qF '25.95（過重）' <<<"$described" \
        || { echo "the description misses a point: $described"; return 1; }
    within_ms 20000 0.5 picture_drawn "$win" || { echo "the picture shows no bands"; return 1; }
    states=$(atspi states "$APP_PID" 分析)
    [[ " $states " != *" enabled "* ]] || { echo "the main window takes input behind the record window: $states"; return 1; }
    # Minimised and restored, the window is still there, waiting.
    xdotool windowminimize --sync "$win"
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowmap --sync "$win"
    win=$(wait_window 歷史紀錄) || { echo "minimising ended the record window"; return 1; }
    xdotool windowactivate --sync "$win" 2>/dev/null
    xdotool key --clearmodifiers Escape
    wait_gone 歷史紀錄 || { echo "Esc did not close the record window"; return 1; }
    ended
}

# The figures that a screen reader reads in the table, newest first.
figures_listed() {
    listed=$(atspi readable "$APP_PID" | grep -F "$(printf 'table cell\t')" | cut -f2 | grep -E '^[0-9]+\.[0-9]{2}$' \
        | tr '\n' ' ')
    [ "$listed" = "$1" ]
}

# True once the button named $1 has the keyboard focus.
focused() {
    [[ " $(atspi states "$APP_PID" "$1") " == *" focused "* ]]
}

# Both results deleted with the Delete key, then 復原 reached with Tab and
# pressed with Enter three times: two Enters put them back, and the third,
# once 復原 is disabled, lands on the table (which opens the selected result
# to correct it), never on 全部刪除. Then Esc, and Enter, on 全部刪除's
# question delete nothing.
no_keystroke_wipes_the_record() {
    local win listed key
    started || return 1
    within_ms 30000 0.5 open_records || { echo "「歷史紀錄」 opened no window"; return 1; }
    win=$(wait_window 歷史紀錄) || return 1
    drv wait-active "$win" "$WAIT_SECONDS" || { echo "the record window did not become active"; return 1; }
    within_ms 20000 0.5 figures_listed "25.95 22.49 " || { echo "the two results are not listed: $listed"; return 1; }
    # The newest row, at its designed place in the table.
    click_at "$win" 100 208
    xdotool key --clearmodifiers Delete
    within_ms 20000 0.2 figures_listed "22.49 " || { echo "Delete did not delete the newest: $listed"; return 1; }
    xdotool key --clearmodifiers Delete
    within_ms 20000 0.2 figures_listed "" || { echo "Delete did not delete the other: $listed"; return 1; }
    for _ in $(seq 12); do
        focused 復原 && break
        xdotool key --clearmodifiers Tab
    done
    focused 復原 || { echo "Tab did not reach 復原"; return 1; }
    xdotool key --clearmodifiers Return Return Return
    wait_window 修改紀錄 >/dev/null || { echo "the third Enter did not open the selected result"; return 1; }
    xdotool key --clearmodifiers Escape
    wait_gone 修改紀錄 || { echo "Esc did not close the correction"; return 1; }
    within_ms 20000 0.2 figures_listed "25.95 22.49 " || { echo "not both put back: $listed"; return 1; }
    for key in Escape Return; do
        [ "$(atspi press-in "$APP_PID" 歷史紀錄 全部刪除)" = pressed ] || { echo "全部刪除 could not be pressed"; return 1; }
        wait_window 全部刪除 >/dev/null || { echo "全部刪除 asked nothing"; return 1; }
        shot delete-all-question
        xdotool key --clearmodifiers "$key"
        wait_gone 全部刪除 || { echo "$key did not answer the question"; return 1; }
        settle
        figures_listed "25.95 22.49 " || { echo "$key on the question deleted: $listed"; return 1; }
    done
    xdotool key --clearmodifiers Escape
    wait_gone 歷史紀錄 || { echo "Esc did not close the record window"; return 1; }
    ended
}

# The desktop asks the program to end while the record window is open.
a_termination_request_inside_the_record_window_ends_the_program() {
    started || return 1
    within_ms 30000 0.5 open_records || { echo "「歷史紀錄」 opened no window"; return 1; }
    kill -TERM "$APP_PID"
    expect_exit 0
}

start_desktop || exit 1
start_accessibility || exit 1
APP_ENV+=(XDG_DATA_HOME="$DATA" LANG=zh_TW.UTF-8 LANGUAGE=zh_TW)
# Both runs must confirm the same name, so it is set whole, not typed.
NAME_OVER_ATSPI=1
check "two results are kept in a private folder" two_results_are_kept
check "the next run of the same name lists them, described and drawn" the_next_run_lists_them
check "no keystroke wipes the record: Enter thrice on 復原, Esc and Enter on 全部刪除's question" \
    no_keystroke_wipes_the_record
check "a termination request inside the record window ends the program" \
    a_termination_request_inside_the_record_window_ends_the_program

report_time
echo "$failures failed"
[ "$failures" -eq 0 ]
