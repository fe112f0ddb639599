#!/usr/bin/env bash
# A child's record across three runs of the real program, in a data folder
# of the test's own: the name typed with spaces around it finds the
# person's record; results from past years, judged once the birth date and
# sex are set in the record window, each take the category of their own
# age's row, in the table and in the picture's words; and the next run
# fills in the age and sex from the birth date. Then a cousin of the same
# name: the main window asks which one is meant, and a result of 13.5 kg
# added for her is listed as 13.5 and kept as hers alone.
# Usage: people.sh BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
failures=0

DATA=$(mktemp -d)
trap 'stop_accessibility; stop_desktop; rm -rf "$DATA"' EXIT
FILE=$DATA/tw.bmicalculator.BMI/records.sqlite3

# The first run keeps one result under the name with spaces around it.
a_result_is_kept_under_the_name_as_typed() {
    GREETING_NAME=' 林小美　' started || return 1
    keep 155 50 20.81 || { echo "155/50 was not kept"; return 1; }
    ended
}

# Three results of past years, as a school's check-ups would have been
# entered: 9 years 0 months (15.91), 11 years 0 months (18.37) and 13
# years 6 months (22.06), for a girl born on 2012-06-10.
past_results_are_added() {
    /usr/bin/python3 - "$FILE" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
with db:
    (person,) = db.execute("SELECT person_id FROM results").fetchone()
    for taken, h, w in (("2021-06-10 09:00:00", 1350, 290), ("2023-06-10 09:00:00", 1450, 380),
                        ("2025-12-10 09:00:00", 1550, 530)):
        db.execute("INSERT INTO results (person_id, taken_at, height_tenths, weight_tenths) VALUES (?, ?, ?, ?)",
                   (person, taken, h, w))
PY
}

# What a screen reader reads of the table: the categories newest first.
categories_listed() {
    readable=$(atspi readable "$APP_PID")
    [ "$(grep -F "$(printf 'table cell\t')" <<<"$readable" | grep -E '\s(正常範圍|過重|體重過輕)$' | cut -f2 | tr '\n' ' ')" \
        = "$1" ]
}

# Whether the picture's description holds $1.
chart_told() {
    atspi descriptions "$APP_PID" | grep -qF "$1"
}

the_record_is_judged_by_each_age() {
    local win described
    GREETING_NAME=林小美 started || return 1
    within_ms 30000 0.5 open_records || { echo "「歷史紀錄」 opened no window"; return 1; }
    win=$(wait_window 歷史紀錄) || return 1
    # By the adults' standard, before anything is known of her.
    within_ms 20000 0.5 categories_listed "正常範圍 正常範圍 體重過輕 體重過輕 " \
        || { echo "the name without spaces did not find the four results: $readable"; return 1; }
    [ "$(atspi set-text-of "$APP_PID" 出生日期： 2012-06-10)" = set ] || { echo "the birth date could not be set"; return 1; }
    [ "$(atspi press-in "$APP_PID" 歷史紀錄 女)" = pressed ] || { echo "女 could not be chosen"; return 1; }
    [ "$(atspi press "$APP_PID" 儲存個人資料)" = pressed ] || { echo "the facts could not be saved"; return 1; }
    # Today's 20.81 at 14 years 6 months (16.5-22.7) is normal, 22.06 at
    # 13 years 6 months (16.0-22.2) normal, 18.07 at 11 (14.7-20.5) normal,
    # 15.91 at 9 (14.0-19.1) normal: none underweight any more.
    within_ms 20000 0.5 categories_listed "正常範圍 正常範圍 正常範圍 正常範圍 " \
        || { echo "the results were not judged again by their own ages: $readable"; return 1; }
    described=$(atspi descriptions "$APP_PID")
    grep -qF '9 歲 0 個月' <<<"$described" && grep -qF '13 歲 6 個月' <<<"$described" \
        || { echo "the picture does not tell each point's age: $described"; return 1; }
    if grep -qF '過輕' <<<"$(grep -F '趨勢' <<<"$described")"; then
        echo "the picture still calls a point underweight: $described"
        return 1
    fi
    settle
    shot growth-chart "$win"
    # Her height, then her weight, by age on the WHO's curves, each the next
    # chart that 圖表 offers.
    for chart in 身高 體重; do
        click_at "$win" 516 400
        xdotool key --clearmodifiers Down Return
        within_ms 20000 0.5 chart_told "${chart}（依年齡的生長曲線，女生）" \
            || { echo "圖表 did not show her ${chart} by age: $(atspi descriptions "$APP_PID")"; return 1; }
        chart_told "曲線為 WHO 的第 3、15、50、85、97 百分位" && chart_told "百分位；" \
            || { echo "the ${chart} chart does not tell its curves and each point's percentile"; return 1; }
        settle
        shot "growth-$([ "$chart" = 身高 ] && echo height || echo weight)" "$win"
    done
    xdotool key --clearmodifiers Escape
    wait_gone 歷史紀錄 || { echo "Esc did not close the record window"; return 1; }
    ended
}

the_next_run_fills_the_age_and_sex() {
    local years months
    GREETING_NAME=林小美 started || return 1
    years=$(atspi text-of "$APP_PID" 年齡：)
    months=$(atspi text-of "$APP_PID" 個月)
    [ -n "$years" ] && [ "$years" -ge 14 ] || { echo "the age was not filled in: '$years' '$months'"; return 1; }
    [[ " $(atspi states "$APP_PID" 女) " == *" checked "* ]] || { echo "女 is not chosen"; return 1; }
    ended
}

# The table's cells that are days and times, newest first, one a line.
listed_days() {
    atspi readable "$APP_PID" | grep -F "$(printf 'table cell\t')" | cut -f2 | grep -E '^[0-9]{4}-[0-9]{2}-[0-9]{2} '
}

lists_day() {
    listed_days | grep -qF "$1"
}

lists_days() {
    local days
    days=$(listed_days) || return 1
    grep -qF "$1" <<<"$days" && grep -qF "$2" <<<"$days"
}

lists_count() {
    [ "$(listed_days | wc -l)" = "$1" ]
}

lists_no_day() {
    ! listed_days | grep -qF "$1"
}

# A result of a past day added through its window, a deletion undone, and a
# file imported through the desktop's open dialog, all read back over the bus.
results_are_added_undone_and_imported() {
    local csv=$DATA/體檢.csv
    printf '\xEF\xBB\xBF日期,身高,體重,腰圍\r\n2024-06-10,150,45,60\r\n2019-06-10 10:30,128,26,\r\n' >"$csv"
    GREETING_NAME=林小美 started || return 1
    within_ms 30000 0.5 open_records || { echo "「歷史紀錄」 opened no window"; return 1; }
    wait_window 歷史紀錄 >/dev/null || return 1
    [ "$(atspi press-in "$APP_PID" 歷史紀錄 新增紀錄)" = pressed ] || { echo "新增紀錄 could not be pressed"; return 1; }
    wait_window 新增紀錄 >/dev/null || return 1
    [ "$(atspi set-text-of "$APP_PID" 日期： 2022-06-10)" = set ] && [ "$(atspi set-text-of "$APP_PID" 身高： 148)" = set ] \
        && [ "$(atspi set-text-of "$APP_PID" 體重： 40)" = set ] || { echo "the entries could not be filled"; return 1; }
    # A height in metres is named beside its entry, and nothing is kept.
    [ "$(atspi set-text-of "$APP_PID" 身高： 1.48)" = set ] && [ "$(atspi press "$APP_PID" 儲存)" = pressed ] || return 1
    within_ms 20000 0.2 shows_text "身高須為 50～272 的數值（公分），可有一位小數" \
        || { echo "the mistake is not named"; return 1; }
    [ -n "$(windows_titled '^新增紀錄$')" ] || { echo "a mistake closed the window"; return 1; }
    settle
    shot add-dialog
    [ "$(atspi set-text-of "$APP_PID" 身高： 148)" = set ] && [ "$(atspi press "$APP_PID" 儲存)" = pressed ] \
        || { echo "儲存 could not be pressed"; return 1; }
    wait_gone 新增紀錄 || { echo "the window of the new result stayed"; return 1; }
    within_ms 20000 0.5 lists_day "2022-06-10 00:00" || { echo "the added result is not listed: $(listed_days)"; return 1; }
    # The added result is the one selected: deleted, then put back.
    [ "$(atspi press-in "$APP_PID" 歷史紀錄 刪除所選)" = pressed ] || return 1
    within_ms 20000 0.5 lists_no_day "2022-06-10 00:00" || { echo "the result was not deleted"; return 1; }
    [ "$(atspi press-in "$APP_PID" 歷史紀錄 復原)" = pressed ] || return 1
    within_ms 20000 0.5 lists_day "2022-06-10 00:00" || { echo "復原 did not put it back: $(listed_days)"; return 1; }
    # The open dialog takes the file's path from the keyboard.
    import_file "$csv" || return 1
    within_ms 20000 0.5 lists_days "2019-06-10 10:30" "2024-06-10 00:00" \
        || { echo "the imported results are not listed: $(listed_days)"; return 1; }
    within_ms 20000 0.5 lists_count 7 || { echo "not seven results: $(listed_days)"; return 1; }
    settle
    shot imported
    xdotool key --clearmodifiers Escape
    wait_gone 歷史紀錄 || { echo "Esc did not close the record window"; return 1; }
    ended
}

# Imports a file through the open dialog, the path typed as a person types it.
import_file() {
    local dialog
    [ "$(atspi press-in "$APP_PID" 歷史紀錄 "匯入 CSV…")" = pressed ] || return 1
    dialog=$(wait_window 匯入紀錄) || return 1
    drv wait-active "$dialog" "$WAIT_SECONDS" || { echo "the open dialog did not become active"; return 1; }
    type_into_focus "$1" || { echo "the path could not be typed"; return 1; }
    xdotool key --clearmodifiers Return
    wait_gone 匯入紀錄 || { echo "the open dialog stayed"; return 1; }
}

# A scale app's export, its columns named in English and without heights,
# goes through the mapping step, whose guess Enter takes; its results take
# the latest height the record holds before them and are listed with their
# decimals. Then a spreadsheet's Big5 file with the desktop's dates, which
# needs no step.
a_scale_export_and_a_big5_file_are_imported() {
    local scale=$DATA/openScale.csv big5=$DATA/excel-big5.csv step
    printf '"biceps","comment","dateTime","fat","waist","water","weight"\n' >"$scale"
    printf '"0.0","","2025-01-03 07:12","22.4","0.0","55.1","41.26"\n' >>"$scale"
    printf '"0.0","","2025-02-10 06:58","22.1","61.5","55.3","40.74"\n' >>"$scale"
    printf '\xa4\xe9\xb4\xc1,\xa8\xad\xb0\xaa,\xc5\xe9\xad\xab\r\n2025/1/5 \xa4\x57\xa4\xc8 07:30,150,40.5\r\n' >"$big5"
    GREETING_NAME=林小美 started || return 1
    within_ms 30000 0.5 open_records || { echo "「歷史紀錄」 opened no window"; return 1; }
    wait_window 歷史紀錄 >/dev/null || return 1
    import_file "$scale" || return 1
    step=$(wait_window 選擇欄位) || { echo "no mapping step"; return 1; }
    drv wait-active "$step" "$WAIT_SECONDS" || { echo "the mapping step did not become active"; return 1; }
    within_ms 20000 0.5 shows_text "2025-01-03 07:12" || { echo "the step shows no first lines"; return 1; }
    settle
    shot mapping-step "$step"
    xdotool key --clearmodifiers Return
    wait_gone 選擇欄位 || { echo "Enter did not take the guess"; return 1; }
    within_ms 20000 0.5 lists_days "2025-01-03 07:12" "2025-02-10 06:58" \
        || { echo "the scale's results are not listed: $(listed_days)"; return 1; }
    within_ms 20000 0.5 shows_text "41.3 公斤" && shows_text "40.7 公斤" \
        || { echo "the decimals are not listed: $(atspi readable "$APP_PID")"; return 1; }
    import_file "$big5" || return 1
    within_ms 20000 0.5 lists_day "2025-01-05 07:30" || { echo "the Big5 file is not listed: $(listed_days)"; return 1; }
    shows_text "Big5" || { echo "the report does not name Big5: $(atspi readable "$APP_PID")"; return 1; }
    settle
    shot imported-formats
    xdotool key --clearmodifiers Escape
    wait_gone 歷史紀錄 || { echo "Esc did not close the record window"; return 1; }
    ended
}

# A cousin of the same name, whom the record knows apart: made in the file
# as another copy of the program would have made her.
a_cousin_of_the_same_name_is_added() {
    /usr/bin/python3 - "$FILE" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
with db:
    db.execute("INSERT INTO people (name_key, name) VALUES ('林小美', '林小美')")
PY
}

# The weights kept for each person of the name, in tenths, by person.
weights_by_person() {
    /usr/bin/python3 - "$FILE" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for person, weights in db.execute(
        "SELECT p.id, group_concat(r.weight_tenths) FROM people p LEFT JOIN results r ON r.person_id = p.id "
        "WHERE p.name = '林小美' GROUP BY p.id ORDER BY p.id"):
    print(person, weights or "")
PY
}

# The name is shared now: the main window asks which 林小美 is meant, and a
# result of 13.5 kg added for the cousin is listed as 13.5 and kept as hers.
two_people_of_one_name_are_kept_apart() {
    local chooser win before after
    before=$(weights_by_person)
    before=${before%%$'\n'*}
    GREETING_NAME=林小美 started || return 1
    chooser=$(wait_window 選擇對象) || { echo "the shared name asked nothing"; return 1; }
    drv wait-active "$chooser" "$WAIT_SECONDS" || { echo "the chooser did not become active"; return 1; }
    within_ms 20000 0.5 shows_text 未填出生日期 || { echo "the cousin is not listed: $(atspi readable "$APP_PID")"; return 1; }
    settle
    shot chooser "$chooser"
    # The cousin is the second; Enter takes her.
    xdotool key --clearmodifiers Down Return
    wait_gone 選擇對象 || { echo "Enter did not take the choice"; return 1; }
    within_ms 30000 0.5 open_records || { echo "「歷史紀錄」 opened no window"; return 1; }
    win=$(wait_window 歷史紀錄) || return 1
    within_ms 20000 0.5 shows_text "林小美（未填出生日期）" \
        || { echo "the cousin is not told apart in the list: $(atspi readable "$APP_PID")"; return 1; }
    [ "$(atspi press-in "$APP_PID" 歷史紀錄 新增紀錄)" = pressed ] || { echo "新增紀錄 could not be pressed"; return 1; }
    wait_window 新增紀錄 >/dev/null || return 1
    [ "$(atspi set-text-of "$APP_PID" 日期： 2024-06-10)" = set ] && [ "$(atspi set-text-of "$APP_PID" 身高： 95)" = set ] \
        && [ "$(atspi set-text-of "$APP_PID" 體重： 13.5)" = set ] || { echo "the entries could not be filled"; return 1; }
    [ "$(atspi press "$APP_PID" 儲存)" = pressed ] || { echo "儲存 could not be pressed"; return 1; }
    wait_gone 新增紀錄 || { echo "13.5 kg was not taken"; return 1; }
    within_ms 20000 0.5 shows_text "13.5 公斤" || { echo "13.5 is not listed: $(listed_days)"; return 1; }
    lists_count 1 || { echo "the cousin's list holds another's results: $(listed_days)"; return 1; }
    settle
    shot people "$win"
    xdotool key --clearmodifiers Escape
    wait_gone 歷史紀錄 || { echo "Esc did not close the record window"; return 1; }
    ended
    after=$(weights_by_person)
    [ "$(head -1 <<<"$after")" = "$before" ] || { echo "the first 林小美's results changed: $after"; return 1; }
    [ "$(sed -n 2p <<<"$after" | cut -d' ' -f2)" = 135 ] || { echo "13.5 kg was not kept as the cousin's: $after"; return 1; }
}

start_desktop || exit 1
start_accessibility || exit 1
APP_ENV+=(XDG_DATA_HOME="$DATA" LANG=zh_TW.UTF-8 LANGUAGE=zh_TW)
NAME_OVER_ATSPI=1
check "a result is kept under the name as typed, spaces and all" a_result_is_kept_under_the_name_as_typed
check "past results are added to the file" past_results_are_added
check "the record is found without the spaces and judged by each result's own age" the_record_is_judged_by_each_age
check "the next run fills in the age and sex from the birth date" the_next_run_fills_the_age_and_sex
check "a past result is added, a deletion undone and a file imported" results_are_added_undone_and_imported
check "a scale's export goes through the mapping step; a Big5 file is imported" a_scale_export_and_a_big5_file_are_imported
check "a cousin of the same name is added to the file" a_cousin_of_the_same_name_is_added
check "two people of one name are kept apart; 13.5 kg is added, listed as 13.5 and kept" two_people_of_one_name_are_kept_apart

report_time
echo "$failures failed"
[ "$failures" -eq 0 ]
