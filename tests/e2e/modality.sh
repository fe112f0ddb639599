#!/usr/bin/env bash
# While one of the program's dialogs is up, the main window under it is
# blocked for every way in: assistive technology, the window manager and
# signals from outside; the dialog can be neither lost by minimising nor
# placed off centre, and what a screen reader reads is plain text.
# Usage: modality.sh path/to/BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
HERE=$(dirname "$0")
. "$HERE/lib.sh"

# The five dialogs: the greeting, the name box and its confirmation at start,
# and, from 「分析」, the request for values and the report of a text that is
# no integer.
DIALOGS=(greeting name-box confirmation enter-values conversion-report)

ANALYSE=分析
EXIT=結束程式

# Prints the program's resident memory in kB.
rss_kb() {
    local key value
    while read -r key value _; do
        [ "$key" = VmRSS: ] && { echo "$value"; return 0; }
    done 2>/dev/null <"/proc/$APP_PID/status"
    return 1
}

# Prints the ids of the program's windows that are on screen, in order.
windows_on_screen() {
    program_windows | awk '$2 == "Normal" {print $1}' | sort -n | tr '\n' ' '
}

# Prints Normal, Iconic or none for one window.
state_of() {
    drv state "$1"
}

# Starts the program and brings up one of its dialogs; sets MAIN and DIALOG
# to the windows' ids. The way there answers the dialogs before it as a
# screen reader user would, and enters "abc" as the height with the keyboard.
open_dialog() {
    local kind=$1
    start_app
    MAIN=$(wait_window Form1) || return 1
    DIALOG=$(wait_window "$TITLE") || return 1
    [ "$kind" = greeting ] && return 0
    press_in_dialog OK || return 1
    DIALOG=$(wait_window 請輸入使用者名稱) || return 1
    [ "$kind" = name-box ] && return 0
    press_in_dialog OK || return 1
    DIALOG=$(wait_window 姓名確認) || return 1
    [ "$kind" = confirmation ] && return 0
    press_in_dialog Yes || return 1
    wait_gone 姓名確認 || return 1
    if [ "$kind" = conversion-report ]; then
        click_at "$MAIN" 200 224
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 20 abc
    fi
    atspi press "$APP_PID" "$ANALYSE" >/dev/null || return 1
    DIALOG=$(wait_window "$TITLE") || return 1
}

# Presses a button of the dialog that is up, over AT-SPI, and waits for the
# dialog to go.
press_in_dialog() {
    local dialog=$DIALOG
    atspi press "$APP_PID" "$1" >/dev/null || return 1
    drv wait-state "$dialog" '!Normal' "$WAIT_SECONDS" && return 0
    echo "the dialog $(drv title "$dialog") stays after $1"
    return 1
}

# Answers whatever dialogs are up, the way the greeting asks them, until the
# main window is alone on screen. A minimised dialog is brought back first.
answer_until_free() {
    local id state dialog_state title
    for _ in 1 2 3 4; do
        settle >/dev/null
        DIALOG=
        while read -r id state _; do
            [ "$id" = "$MAIN" ] || { DIALOG=$id; dialog_state=$state; }
        done < <(program_windows)
        if [ -z "$DIALOG" ]; then
            [ "$(windows_on_screen)" = "$MAIN " ] && return 0
            break
        fi
        [ "$dialog_state" = Iconic ] && xdotool windowactivate "$DIALOG" 2>/dev/null && settle >/dev/null
        title=$(drv title "$DIALOG")
        if [ "$title" = 姓名確認 ]; then press_in_dialog Yes; else press_in_dialog OK; fi || return 1
    done
    echo "windows of the program: $(program_windows | tr '\n' ';')"
    return 1
}

# True when both buttons of the main window report the states that match $1:
# "blocked" for neither sensitive nor enabled, "free" for both.
buttons_are() {
    local want=$1 button states
    for button in "$ANALYSE" "$EXIT"; do
        states=" $(atspi states "$APP_PID" "$button") " || return 1
        if [ "$want" = blocked ]; then
            [[ $states == *" sensitive "* || $states == *" enabled "* ]] || continue
        else
            [[ $states == *" sensitive "* && $states == *" enabled "* ]] && continue
        fi
        echo "「$button」 states:$states"
        return 1
    done
}

# Waits for the main window's buttons to work again.
buttons_become_free() {
    within_ms $((WAIT_SECONDS * 1000)) 0.5 buttons_are free >/dev/null && return 0
    buttons_are free
}

# True when the program still runs with its main window and the dialog on
# screen and nothing else.
only_the_dialog_is_up() {
    local want have
    app_running || { echo "the program has ended"; return 1; }
    want=$(printf '%s\n' "$MAIN" "$DIALOG" | sort -n | tr '\n' ' ')
    have=$(windows_on_screen)
    [ "$have" = "$want" ] && return 0
    echo "windows of the program: $(program_windows | tr '\n' ';')"
    return 1
}

# True when the centre of the window's outer rectangle is within 2 px of the
# centre of the work area, at once or after a move within 10 s (a window can
# only be centred by its frame once the window manager has framed it, which
# a loaded machine may put off).
centred() {
    local outer x y w h wx wy ww wh dx dy start
    now_ms
    start=$NOW_MS
    while :; do
        outer=$(outer_rectangle "$1") || { echo "$outer"; return 1; }
        read -r x y w h <<<"$outer"
        read -r wx wy ww wh < <(work_area)
        # Twice the centres, so that half pixels count.
        dx=$((2 * x + w - 2 * wx - ww))
        dy=$((2 * y + h - 2 * wy - wh))
        [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ] && return 0
        now_ms
        [ $((NOW_MS - start)) -ge 10000 ] && break
        drv pause 0.1
    done
    echo "outer rectangle $x,$y ${w}x$h, centre off the work area's ($wx,$wy ${ww}x$wh) by $((dx / 2)),$((dy / 2))"
    return 1
}

# With one dialog up: the dialog is centred, and the main window's buttons
# are blocked for assistive technology and the window itself for the window
# manager. Then the dialog is answered, and the program ends as a screen
# reader user would end it.
blocked_behind() {
    local kind=$1
    open_dialog "$kind" || return 1
    settle
    verify "$kind: the box is centred on the work area, frame included" centred "$DIALOG"
    verify "$kind: 「$ANALYSE」 and 「$EXIT」 report themselves neither sensitive nor enabled" buttons_are blocked
    # The close request goes first: refused, it leaves nothing behind that
    # could spoil the presses.
    wmctrl -i -c "$MAIN"
    settle
    verify "$kind: the window manager's close request on the main window is refused" only_the_dialog_is_up
    echo "「$ANALYSE」: $(atspi press "$APP_PID" "$ANALYSE")"
    echo "「$EXIT」: $(atspi press "$APP_PID" "$EXIT")"
    settle
    verify "$kind: pressing 「$ANALYSE」 and 「$EXIT」 over AT-SPI runs nothing" only_the_dialog_is_up
    answer_until_free || return 1
    buttons_become_free || return 1
    atspi press "$APP_PID" "$EXIT" >/dev/null || return 1
    expect_exit 0
}

# A signal while the dialog is up ends the program at once and cleanly,
# without its memory growing on the way out. How long it took is printed;
# the 20 s it is given is a guard against a program that waits for the
# dialog's answer, far above the tens of milliseconds it takes, since a
# loaded machine and the sanitizers' leak scan at exit can stretch any
# fixed bound.
ends_on_signal() {
    local kind=$1 signal=$2 base peak rss start elapsed status
    open_dialog "$kind" || return 1
    settle >/dev/null
    base=$(rss_kb) || return 1
    peak=$base
    now_ms
    start=$NOW_MS
    kill -s "$signal" "$APP_PID"
    # Samples every 50 ms until the program is gone; a program that is not
    # gone after 20 s has failed, and the last samples show why.
    # (bash's own report of a job killed by a signal is left out.)
    exec 3>&2 2>/dev/null
    while app_running; do
        rss=$(rss_kb) && [ "$rss" -gt "$peak" ] && peak=$rss
        now_ms
        [ $((NOW_MS - start)) -ge 20000 ] && break
        sleep 0.05
    done
    now_ms
    elapsed=$((NOW_MS - start))
    status=
    app_running || { wait "$APP_PID"; status=$?; }
    exec 2>&3 3>&-
    if [ -z "$status" ]; then
        echo "still running $elapsed ms after SIG$signal; memory grew by $((peak - base)) kB"
        return 1
    fi
    APP_PID=
    local ok=0
    # A status of 0 also rules out death by a signal and a core dump (128 and more).
    [ "$status" -eq 0 ] || { echo "exit status $status$( [ "$status" -gt 128 ] && echo " (killed by signal $((status - 128)))")"; ok=1; }
    # LeakSanitizer's scan at exit maps tens of megabytes of its own, so
    # under it the bound would say nothing about the program.
    if [[ "${ASAN_OPTIONS:-}" != *detect_leaks=1* ]]; then
        [ $((peak - base)) -le 2048 ] || { echo "memory grew by $((peak - base)) kB while ending"; ok=1; }
    fi
    [ "$ok" -ne 0 ] && [ -s "$E2E_TMP/app.log" ] && { echo "(program output:)"; cat "$E2E_TMP/app.log"; }
    [ "$ok" -ne 0 ] || echo "gone after $elapsed ms"
    return "$ok"
}

# True when the window $2 is stacked above the window $1.
stacked_above() {
    local stacking position=0 id under=-1 over=-1
    stacking=$(drv stacking)
    for id in $stacking; do
        [ "$id" = "$1" ] && under=$position
        [ "$id" = "$2" ] && over=$position
        position=$((position + 1))
    done
    [ "$under" -ge 0 ] && [ "$over" -gt "$under" ]
}

# Minimising the dialog does not leave the blocked main window alone on
# screen: either the dialog cannot be minimised or both go together.
minimising_keeps_them_together() {
    local actions=$1 dialog main
    dialog=$(state_of "$DIALOG")
    main=$(state_of "$MAIN")
    case "$dialog $main" in
        "Iconic Iconic") return 0 ;;
        "Normal Normal")
            [[ $actions != *_NET_WM_ACTION_MINIMIZE* ]] && return 0
            echo "the dialog offers minimise but stays on screen: $actions"
            return 1 ;;
    esac
    echo "after minimising the dialog: dialog $dialog, main window $main; dialog's $actions"
    return 1
}

# True when the main window and the dialog both show, the dialog above.
both_back() {
    [ "$(state_of "$MAIN")" = Normal ] && [ "$(state_of "$DIALOG")" = Normal ] && stacked_above "$MAIN" "$DIALOG"
}

# Activating the minimised main window brings both back, the dialog above it.
activating_brings_both_back() {
    if [ "$(state_of "$DIALOG")" = Normal ]; then
        return 0 # nothing was minimised
    fi
    xdotool windowactivate "$MAIN" 2>/dev/null
    within_ms 20000 0.1 both_back && return 0
    echo "main window $(state_of "$MAIN"), dialog $(state_of "$DIALOG"), stacking (bottom to top):" \
        "$(drv stacking | tr '\n' ' '); main $MAIN, dialog $DIALOG"
    return 1
}

minimised_dialog() {
    local kind=$1 actions
    open_dialog "$kind" || return 1
    settle >/dev/null
    actions=$(drv allowed-actions "$DIALOG")
    xdotool windowminimize "$DIALOG"
    settle >/dev/null
    verify "$kind: minimising it does not leave the blocked main window alone on screen" \
        minimising_keeps_them_together "$actions"
    verify "$kind: activating the main window brings back both, the dialog above" activating_brings_both_back
    answer_until_free || return 1
    buttons_become_free || return 1
    atspi press "$APP_PID" "$EXIT" >/dev/null || return 1
    expect_exit 0
}

# What a screen reader reads: the edit is named by its prompt, and no text
# carries markup that a listener would hear spelt out.
edit_is_named_after_its_prompt() {
    local name
    name=$(atspi name-of-focused-edit "$APP_PID") || return 1
    # A listener does not hear blanks around the name.
    name=$(sed 's/^[[:space:]]*//; s/[[:space:]]*$//' <<<"$name")
    [ "$name" = 姓名輸入 ] && return 0
    echo "the focused edit is named '$name'"
    return 1
}

no_markup_in_accessible_texts() {
    local found
    found=$(atspi markup "$APP_PID") || return 1
    [ -z "$found" ] && return 0
    echo "$found"
    return 1
}

accessible_texts() {
    open_dialog name-box || return 1
    settle >/dev/null
    verify "the name box's edit has its prompt as accessible name" edit_is_named_after_its_prompt
    verify "no accessible name or description holds markup while the name box is up" no_markup_in_accessible_texts
    answer_until_free || return 1
    verify "no accessible name or description holds markup in the main window" no_markup_in_accessible_texts
    # The window manager's close request that a dialog refuses ends the
    # program once nothing blocks the window: the refusal was no accident.
    wmctrl -i -c "$MAIN"
    expect_exit 0
}

# True when the window's outer width is at most half the work area plus its frame.
at_most_half_the_width() {
    local outer x y w h l r wx wy ww wh
    outer=$(outer_rectangle "$1") || { echo "$outer"; return 1; }
    read -r x y w h <<<"$outer"
    read -r l r _ < <(frame_extents "$1")
    read -r wx wy ww wh < <(work_area)
    [ "$w" -le $((ww / 2 + l + r)) ] && return 0
    echo "outer width $w, more than half the work area ($ww) and the frame"
    return 1
}

# Screenshots for a person to look at, and what a machine can check of them:
# a 255-character name must show whole in its confirmation, which must wrap
# it rather than grow wider than half the screen.
long_name_and_screenshots() {
    local digits
    open_dialog name-box || return 1
    settle >/dev/null
    shot modality-name-box-framed
    digits=$(printf '1234567890%.0s' $(seq 26) | cut -c1-255)
    # The name box starts with its default text selected, so typing replaces it.
    xdotool type --delay 5 "$digits"
    press_in_dialog OK || return 1
    DIALOG=$(wait_window 姓名確認) || return 1
    settle >/dev/null
    shot modality-confirmation-255
    verify "the confirmation of a 255-character name is at most half the work area wide" \
        at_most_half_the_width "$DIALOG"
    answer_until_free || return 1
    atspi press "$APP_PID" "$ANALYSE" >/dev/null || return 1
    DIALOG=$(wait_window "$TITLE") || return 1
    settle >/dev/null
    shot modality-enter-values
    answer_until_free || return 1
    atspi press "$APP_PID" "$EXIT" >/dev/null || return 1
    expect_exit 0
}

# Whatever happens, nothing that was started is left running.
trap stop_desktop EXIT
trap 'exit 130' INT TERM HUP
start_desktop || exit 1
start_accessibility || exit 1

# The scenarios come in two halves of about the same length, which ctest
# runs side by side: what each dialog blocks (MODALITY_PART=blocking), and
# what ends the program or hides a dialog while one is up (ending). Both run
# unless one is named.
blocking_scenarios() {
    local kind
    for kind in "${DIALOGS[@]}"; do
        check "$kind: once answered, the program works again and 「$EXIT」 ends it with status 0" \
            blocked_behind "$kind"
    done
}

ending_scenarios() {
    local case kind
    # Each dialog gets at least one signal and each signal at least two
    # dialogs; the name box, which is asked again in a loop until the name
    # is confirmed, gets two.
    for case in greeting:HUP name-box:TERM name-box:INT confirmation:TERM confirmation:HUP \
        enter-values:INT conversion-report:TERM; do
        check "${case%%:*}: SIG${case#*:} ends the program, status 0, memory steady" \
            ends_on_signal "${case%%:*}" "${case#*:}"
    done

    for kind in greeting confirmation enter-values; do
        check "$kind: once minimised and answered, 「$EXIT」 ends the program with status 0" minimised_dialog "$kind"
    done

    check "with no dialog up, the window manager's close request ends the program with status 0" accessible_texts
    check "the screenshot scenario ends with status 0" long_name_and_screenshots
}

case ${MODALITY_PART:-all} in
    all) blocking_scenarios; ending_scenarios ;;
    blocking) blocking_scenarios ;;
    ending) ending_scenarios ;;
    *) echo "MODALITY_PART is blocking, ending or unset, not $MODALITY_PART"; exit 2 ;;
esac

report_time
echo "$failures failed in $SECONDS s"
[ "$failures" -eq 0 ]
