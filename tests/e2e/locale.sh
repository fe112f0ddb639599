#!/usr/bin/env bash
# The program in the user's language: the standard buttons of its dialogs
# read in Traditional Chinese under zh_TW and in English otherwise, answer
# the same keys in every language, and the window is the same in each.
# Usage: locale.sh path/to/BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"

# Each session as "LANG LANGUAGE language-of-the-buttons key-that-answers-Yes",
# "-" for an empty LANGUAGE. The confirmation is answered No with "n" first
# and then Yes with the key given, in every language.
SESSIONS=(
    "zh_TW.UTF-8 zh_TW chinese y"
    "zh_TW.UTF-8 zh_TW chinese Return"
    "C - english y"
    "C - english Return"
    "en_US.UTF-8 en_US english Return"
)

# The buttons each dialog shows, in either language; the conversion report
# has the greeting's single button.
declare -A BUTTONS=(
    [chinese:greeting]="確定" [chinese:name-box]="確定 取消" [chinese:confirmation]="是 否"
    [english:greeting]="OK" [english:name-box]="OK Cancel" [english:confirmation]="Yes No"
)

HEIGHT_BOX=請輸入身高：
WEIGHT_BOX=請輸入體重：
REPORT="'abc' is not a valid integer value."

# Prints the names of the showing buttons of the dialog that is up, sorted
# and on one line: the main window's two buttons are left out, and so is a
# mnemonic, which a label may carry as "&Yes" or "是(&Y)" and assistive
# technology reads without its "&" (or, from some toolkits, without the
# letter in brackets).
dialog_buttons() {
    local names
    for _ in $(seq 20); do
        names=$(atspi buttons "$APP_PID" | grep -vxF -e 分析 -e 結束程式 -e 儲存紀錄 -e 歷史紀錄)
        [ -n "$names" ] && break
        drv pause 0.2
    done
    sed -E 's/&//g; s/ *[(（][A-Za-z][)）]$//' <<<"$names" | LC_ALL=C sort | tr '\n' ' '
}

buttons_read() {
    local want have
    want=$(tr ' ' '\n' <<<"$1" | LC_ALL=C sort | tr '\n' ' ')
    have=$(dialog_buttons)
    [ "$have" = "$want" ] && return 0
    echo "the buttons read: ${have:-(none)}"
    return 1
}

# True when the line $1 is among what a screen reader finds on screen. The
# invisible marks that keep a run of text in its own writing direction
# (bidirectional isolates and embeddings) are left out: they are not read.
readable() {
    local found
    found=$(atspi readable "$APP_PID" | cut -f2- |
        perl -CSD -pe 's/[\x{200E}\x{200F}\x{202A}-\x{202E}\x{2066}-\x{2069}]//g')
    grep -qxF -- "$1" <<<"$found" && return 0
    echo "'$1' is not on screen; a screen reader reads:"
    sed 's/^/    /' <<<"$found"
    return 1
}

# The hook of walk_greeting: names each kind of dialog's buttons the first
# time it is up, and on the confirmation tries Esc first, which must not
# answer it.
CHECKED=
check_dialog() {
    local kind=$1 dialog=$2
    [[ " $CHECKED " == *" $kind "* ]] && return 0
    CHECKED+=" $kind"
    # A screenshot waits until the dialog is drawn; the names need not wait.
    [ -z "$SHOTS" ] || { settle >/dev/null; shot "locale-$SHOT-$kind"; }
    verify "$SESSION: the $kind's buttons read ${BUTTONS[$LANGUAGE_OF_BUTTONS:$kind]}" \
        buttons_read "${BUTTONS[$LANGUAGE_OF_BUTTONS:$kind]}"
    if [ "$kind" = confirmation ]; then
        xdotool key --clearmodifiers Escape
        settle >/dev/null
        verify "$SESSION: Esc does not answer the confirmation" still_up "$dialog"
    fi
}

still_up() {
    [ -n "$(windows_titled '^姓名確認$')" ] && return 0
    echo "the confirmation is gone"
    return 1
}

# Waits until the main window has the keyboard again.
main_window_active() {
    drv wait-active "$MAIN_WINDOW" "$WAIT_SECONDS"
}

box_reads() {
    local text
    settle >/dev/null
    text=$(atspi text-of "$APP_PID" "$1") || return 1
    [ "$text" = "$2" ] && return 0
    echo "「$1」 reads '$text'"
    return 1
}

designed_rectangle() {
    local outer
    outer=$(steady_rectangle "$MAIN_WINDOW")
    [ "$outer" = "730 15 543 788" ] && return 0
    echo "outer rectangle $outer"
    return 1
}

no_dialog_up() {
    local windows
    settle >/dev/null
    windows=$(program_windows)
    [ "$(wc -l <<<"$windows")" -eq 1 ] && return 0
    echo "windows of the program: $(tr '\n' ';' <<<"$windows")"
    return 1
}

# Replaces the text of one of the main window's boxes as a screen reader's
# edit command does, which finds the box wherever the layout put it.
set_box() {
    [ "$(atspi set-text-of "$APP_PID" "$1" "$2")" = set ] && return 0
    echo "「$1」 refused '$2'"
    return 1
}

# One session in one language: the greeting, 170 typed at once into the
# height box, the window's rectangle, an analysis, a conversion report and
# the exit.
in_language() {
    local lang=$1 language=$2 yes=$3
    [ "$language" = - ] && language=
    SESSION="LANG=$lang${language:+ LANGUAGE=$language}, Yes by $yes"
    SHOT="$lang-$yes"
    APP_ENV_BEFORE=("${APP_ENV[@]}")
    # LC_ALL and LC_MESSAGES would outweigh LANG; empty, they count as unset.
    APP_ENV+=(LC_ALL= LC_MESSAGES= "LANG=$lang" "LANGUAGE=$language")
    start_app
    APP_ENV=("${APP_ENV_BEFORE[@]}")
    GREETING_HOOK=check_dialog CHECKED=
    walk_greeting n "$yes"
    local greeted=$?
    GREETING_HOOK=
    [ "$greeted" -eq 0 ] || return 1
    verify "$SESSION: no dialog comes back after Yes" no_dialog_up
    main_window_active || return 1
    # The height box has the focus with its "0" selected, so typing replaces it.
    xdotool type --delay 80 170
    verify "$SESSION: 170 typed right after the greeting reads 170" box_reads "$HEIGHT_BOX" 170
    verify "$SESSION: the window has its designed outer rectangle 730,15 543x788" designed_rectangle
    set_box "$WEIGHT_BOX" 65 || return 1
    atspi press "$APP_PID" 分析 >/dev/null || return 1
    settle >/dev/null
    shot "locale-$SHOT-result"
    verify "$SESSION: 170 cm and 65 kg give BMI 22.49" readable "BMI 22.49"
    set_box "$HEIGHT_BOX" abc || return 1
    atspi press "$APP_PID" 分析 >/dev/null || return 1
    wait_window "$TITLE" >/dev/null || return 1
    settle >/dev/null
    shot "locale-$SHOT-conversion-report"
    verify "$SESSION: the conversion report reads \"$REPORT\"" readable "$REPORT"
    verify "$SESSION: the conversion report's button reads ${BUTTONS[$LANGUAGE_OF_BUTTONS:greeting]}" \
        buttons_read "${BUTTONS[$LANGUAGE_OF_BUTTONS:greeting]}"
    xdotool key --clearmodifiers Return
    verify "$SESSION: Enter answers the conversion report" no_dialog_up
    atspi press "$APP_PID" 結束程式 >/dev/null || return 1
    expect_exit 0
}

trap stop_desktop EXIT
trap 'exit 130' INT TERM HUP
start_desktop || exit 1
start_accessibility || exit 1

for session in "${SESSIONS[@]}"; do
    read -r lang language LANGUAGE_OF_BUTTONS yes <<<"$session"
    check "LANG=$lang: the greeting, an analysis and the exit, Yes answered by $yes" \
        in_language "$lang" "$language" "$yes"
done

report_time
echo "$failures failed in $SECONDS s"
[ "$failures" -eq 0 ]
