#!/usr/bin/env bash
# The real program on Wayland, under weston's headless compositor and with no
# X server at all. xdotool has nothing to drive there, so the program is
# driven and read over the accessibility bus as a screen reader would, and
# which windows are on screen is read from the compositor's own scene graph.
# Usage: wayland.sh path/to/BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
HERE=$(dirname "$0")
. "$HERE/lib.sh"
# weston on a loaded machine takes longer to settle than an X server.
SETTLE_LIMIT_MS=30000

# The name of the program's desktop entry, which Wayland calls the app id.
APP_ID=tw.bmicalculator.BMI
NAME_BOX=請輸入使用者名稱
CONFIRMATION=姓名確認
NAME_EDIT=姓名輸入
HEIGHT_EDIT=請輸入身高：
WEIGHT_EDIT=請輸入體重：
ANALYSE=分析
EXIT=結束程式

# Whatever happened: the program, the compositor (whose own clients end
# with it) and both buses end, and the temporary folder goes.
cleanup() {
    end_app
    stop_compositor
    stop_desktop
}

# What the compositor shows of the program stands for its windows on screen.
program_windows() {
    compositor_windows
}

# Prints the titles of the program's windows on screen, sorted, on one line.
window_titles() {
    program_windows | cut -f1 | sort | tr '\n' ' '
}

# Waits up to 30 s until the compositor shows a window of the program titled
# exactly $1 (or, with "gone", until it shows none).
# True when the compositor shows a window of the program titled exactly $1
# and $2 is "shown", or shows none and $2 is "gone".
window_is() {
    if program_windows | cut -f1 | grep -qxF "$1"; then
        [ "$2" = shown ]
    else
        [ "$2" = gone ]
    fi
}

wait_window_state() {
    local title=$1 want=$2
    within_ms 30000 0.1 window_is "$title" "$want" && return 0
    echo "after 30 s the window '$title' is not $want; windows of the program: $(window_titles)"
    return 1
}

# Waits up to 30 s until a screen reader can read every one of the nodes
# given as "role:name", e.g. "dialog:Bmi" or "push button:OK".
# True when a screen reader reads every node given; leaves what it read in
# found, and what it missed in missing.
all_readable() {
    local want
    found=$(atspi readable "$APP_PID")
    missing=()
    for want in "$@"; do
        grep -qxF "${want%%:*}"$'\t'"${want#*:}" <<<"$found" || missing+=("$want")
    done
    [ ${#missing[@]} -eq 0 ]
}

readable() {
    local found missing
    within_ms 30000 0.2 all_readable "$@" && return 0
    echo "not readable: ${missing[*]}; readable on screen: $(tr '\t\n' ' ;' <<<"$found")"
    return 1
}

# True when the program has become idle with the compositor showing exactly
# the windows titled $@ and a screen reader reading the same dialogs.
on_screen_alone() {
    local want have
    settle
    want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    have=$(window_titles)
    [ "$have" = "$want" ] || { echo "windows of the program: $have; expected: $want"; return 1; }
    have=$(atspi readable "$APP_PID" | awk -F'\t' '$1 == "dialog" {print $2}' | sort | tr '\n' ' ')
    want=$(printf '%s\n' "$@" | grep -vxF Form1 | sort | tr '\n' ' ')
    [ "$have" = "$want" ] || { echo "dialogs a screen reader reads: $have; expected: $want"; return 1; }
}

# Presses a showing button over AT-SPI.
press() {
    local answer
    answer=$(atspi press "$APP_PID" "$1") || return 1
    [ "$answer" = pressed ] || { echo "「$1」: $answer"; return 1; }
}

# Sets the text of the box named $1 to $2 over AT-SPI.
set_text() {
    local answer
    answer=$(atspi set-text-of "$APP_PID" "$1" "$2") || return 1
    [ "$answer" = set ] || { echo "the box $1: $answer"; return 1; }
}

# True when the box named $1 holds exactly $2.
box_holds() {
    local text
    text=$(atspi text-of "$APP_PID" "$1") || return 1
    [ "$text" = "$2" ] || { echo "the box $1 holds '$text', expected '$2'"; return 1; }
}

# Keeps a screenshot of the whole output under the name given, when a folder
# for screenshots was given. weston-screenshooter writes a dated file into
# its working folder.
wl_shot() {
    [ -n "$SHOTS" ] || return 0
    local dir=$E2E_TMP/shot-$1 file
    mkdir -p "$SHOTS" "$dir"
    (cd "$dir" && timeout 20 weston-screenshooter) || { echo "weston-screenshooter failed"; return 1; }
    file=$(find "$dir" -name '*.png' -print -quit)
    [ -n "$file" ] || { echo "weston-screenshooter wrote no file"; return 1; }
    mv "$file" "$SHOTS/wayland-$1.png"
    rmdir "$dir"
    shot_shows_the_window "$SHOTS/wayland-$1.png"
}

# True when a screenshot covers the whole output and shows the main window
# where the compositor placed it: mostly the window's light background (the
# desktop's wallpaper is a mid grey) with something drawn on it.
shot_shows_the_window() {
    local size x1 y1 x2 y2 stats
    size=$(identify -format '%wx%h' "$1") || return 1
    [ "$size" = 1280x1024 ] || { echo "$1 is $size, not the 1280x1024 output"; return 1; }
    read -r x1 y1 x2 y2 < <(scene_graph | awk -v pid="$APP_PID" '
        index($0, "PID " pid ",") && index($0, "top-level window '\''Form1'\''") {found = 1; next}
        found && /position:/ {gsub(/[(),>-]/, " "); print $2, $3, $4, $5; exit}')
    [ -n "${y2:-}" ] || { echo "the compositor does not place Form1"; return 1; }
    stats=$(convert "$1" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" -colorspace Gray \
        -format '%[fx:mean] %[fx:standard_deviation]' info:) || return 1
    awk -v s="$stats" 'BEGIN {split(s, v, " "); exit !(v[1] > 0.75 && v[2] > 0.02)}' && return 0
    echo "the window's place ($x1,$y1)-($x2,$y2) in $1 does not look like the window: grey mean and deviation $stats"
    return 1
}

# Reads the compositor's protocol log (weston's "proto" scope) from stdin and
# prints "client<TAB>title<TAB>parent's title" for each top-level window
# created there, with an empty parent's title for a window that has none.
# Object ids are per client and are reused once destroyed, so a window is
# keyed by client and id and reported when its id ends or is taken again.
toplevels() {
    sed -n -E \
        -e 's/.*client (0x[0-9a-f]+) rq xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@([0-9]+)\)$/\1 new \2/p' \
        -e 's/.*client (0x[0-9a-f]+) rq xdg_toplevel@([0-9]+)\.set_parent\(xdg_toplevel@([0-9]+)\)$/\1 parent \2 \3/p' \
        -e 's/.*client (0x[0-9a-f]+) rq xdg_toplevel@([0-9]+)\.set_parent\(nil\)$/\1 parent \2 -/p' \
        -e 's/.*client (0x[0-9a-f]+) rq xdg_toplevel@([0-9]+)\.set_title\("(.*)"\)$/\1 title \2 \3/p' \
        -e 's/.*client (0x[0-9a-f]+) rq xdg_toplevel@([0-9]+)\.destroy\(\)$/\1 gone \2/p' |
        awk '
        function flush(k) {
            if (k in title) print client[k] "\t" title[k] "\t" (parent[k] in title ? title[parent[k]] : "")
            delete title[k]
            delete parent[k]
        }
        { k = $1 " " $3 }
        $2 == "new" { flush(k); client[k] = $1 }
        $2 == "parent" { parent[k] = ($4 == "-" ? "" : $1 " " $4) }
        $2 == "title" { t = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", t); title[k] = t }
        $2 == "gone" { flush(k) }
        END {
            n = 0
            for (k in title) left[++n] = k
            for (i = 1; i <= n; i++) flush(left[i])
        }'
}

# Marks where the compositor's log stands, so that what follows belongs to
# the program started next.
mark_log() {
    LOG_MARK=$(($(wc -l <"$E2E_TMP/weston.log") + 1))
}

# True when, since the mark, the compositor's log names exactly the windows
# titled in $1 for the client of Form1; leaves them in windows ("title<TAB>
# parent" lines) and their titles in titles.
logged_windows_are() {
    local client
    windows=$(tail -n +"$LOG_MARK" "$E2E_TMP/weston.log" | toplevels)
    client=$(awk -F'\t' '$2 == "Form1" {print $1}' <<<"$windows" | sort -u)
    windows=$(awk -F'\t' -v c="$client" '$1 == c {print $2 "\t" $3}' <<<"$windows")
    titles=$(cut -f1 <<<"$windows" | sort -u | tr '\n' ' ')
    [ "$titles" = "$(tr ' ' '\n' <<<"$1" | sort -u | grep . | tr '\n' ' ')" ]
}

# True when, since the mark, the program told the compositor that each of its
# other windows belongs to its main window Form1, and Form1 to none; the
# titles of the windows must be exactly those given. A dialog without a
# parent would be a window of its own to the compositor: listed apart,
# placed apart, left behind when the program is minimised.
dialogs_belong_to_main_window() {
    local want=$1 windows titles bad
    # weston may not have written the last lines yet.
    within_ms 20000 0.2 logged_windows_are "$want" \
        || { echo "windows in the compositor's log: '$titles', expected '$want'"; return 1; }
    bad=$(awk -F'\t' '$1 == "Form1" ? $2 != "" : $2 != "Form1" {print "\x27" $1 "\x27 belongs to " ($2 == "" ? "no window" : "\x27" $2 "\x27")}' \
        <<<"$windows")
    [ -z "$bad" ] || { echo "$bad"; return 1; }
}

# One assertion of a scenario. Later steps build on earlier ones, so a failed
# step ends its scenario.
step() {
    local name=$1
    shift
    if "$@"; then echo "PASS: $name"; return 0; fi
    echo "FAIL: $name"
    failures=$((failures + 1))
    return 1
}

# Runs a scenario, named by $1, and ends the program it left behind. A
# scenario that fails on its way to a step is a failure too.
scenario() {
    local name=$1 before=$failures
    shift
    "$@" || [ "$failures" -gt "$before" ] || { echo "FAIL: $name broke off"; failures=$((failures + 1)); }
    end_app
}

greeting_is_up() {
    wait_window_state Form1 shown || return 1
    wait_window_state "$TITLE" shown || return 1
    readable "frame:Form1" "dialog:$TITLE" "label:歡迎使用BIM運算程式" "push button:OK"
}

# The name box asks, from its start text.
name_box_asks() {
    wait_window_state "$NAME_BOX" shown || return 1
    readable "dialog:$NAME_BOX" "text:$NAME_EDIT" "push button:OK" "push button:Cancel" || return 1
    box_holds "$NAME_EDIT" 請輸入姓名
}

# Answers the name box with $1 and waits for the confirmation that names it.
confirmation_names() {
    set_text "$NAME_EDIT" "$1" || return 1
    press OK || return 1
    wait_window_state "$CONFIRMATION" shown || return 1
    readable "dialog:$CONFIRMATION" "label:您的姓名是:$1" "push button:Yes" "push button:No"
}

# No asks for the name again, from the start text and not from the name
# that was turned down.
no_asks_again() {
    press No || return 1
    wait_window_state "$CONFIRMATION" gone || return 1
    name_box_asks
}

yes_ends_the_greeting() {
    press Yes || return 1
    wait_window_state "$CONFIRMATION" gone || return 1
    on_screen_alone Form1
}

analysis_shows_result() {
    set_text "$HEIGHT_EDIT" 170 || return 1
    set_text "$WEIGHT_EDIT" 65 || return 1
    press "$ANALYSE" || return 1
    readable "label:BMI 22.49" "label:陳大文" || return 1
    on_screen_alone Form1
}

zeros_ask_for_values() {
    set_text "$HEIGHT_EDIT" 0 || return 1
    set_text "$WEIGHT_EDIT" 0 || return 1
    press "$ANALYSE" || return 1
    wait_window_state "$TITLE" shown || return 1
    readable "dialog:$TITLE" "label:請輸入數值" "push button:OK" || return 1
    press OK || return 1
    wait_window_state "$TITLE" gone || return 1
    on_screen_alone Form1
}

exit_button_ends_the_program() {
    press "$EXIT" || return 1
    expect_exit 0
}

whole_session() {
    mark_log
    start_app
    step "the main window and the greeting come up and read as such" greeting_is_up || return 1
    settle >/dev/null
    [ -z "$SHOTS" ] || step "a screenshot of the greeting shows the program" wl_shot greeting || return 1
    press OK || return 1
    step "OK on the greeting brings the name box with its start text" name_box_asks || return 1
    step "the confirmation names the name given" confirmation_names 王小明 || return 1
    step "No on the confirmation asks for the name again from the start text" no_asks_again || return 1
    step "the confirmation names the second name given" confirmation_names 陳大文 || return 1
    step "Yes ends the greeting and leaves the main window alone on screen" yes_ends_the_greeting || return 1
    step "「$ANALYSE」 of 170 cm and 65 kg shows BMI 22.49 and the name, and opens nothing" analysis_shows_result ||
        return 1
    [ -z "$SHOTS" ] || step "a screenshot of the result shows the program" wl_shot result || return 1
    step "「$ANALYSE」 of 0 and 0 asks for values in a box captioned $TITLE, and OK closes it" zeros_ask_for_values ||
        return 1
    step "「$EXIT」 ends the program with status 0" exit_button_ends_the_program || return 1
    step "every dialog told the compositor that it belongs to the main window" \
        dialogs_belong_to_main_window "Form1 $TITLE $NAME_BOX $CONFIRMATION"
}

# True when every window of the program on screen carries the app id, and
# there is at least one.
windows_carry_app_id() {
    local windows
    windows=$(program_windows)
    [ -n "$windows" ] || { echo "no window of the program on screen"; return 1; }
    awk -F'\t' -v id="$APP_ID" '$2 != id {print "the window \x27" $1 "\x27 has app id \x27" $2 "\x27"; bad = 1}
        END {exit bad}' <<<"$windows"
}

# SIGTERM ends the program at once and cleanly. (bash's own report of a job
# killed by a signal is left out.)
sigterm_ends_the_program() {
    local start elapsed status=
    now_ms
    start=$NOW_MS
    kill -TERM "$APP_PID"
    exec 3>&2 2>/dev/null
    while app_running; do
        now_ms
        [ $((NOW_MS - start)) -ge 20000 ] && break
        sleep 0.02
    done
    now_ms
    elapsed=$((NOW_MS - start))
    app_running || { wait "$APP_PID"; status=$?; }
    exec 2>&3 3>&-
    [ -n "$status" ] || { echo "still running $elapsed ms after SIGTERM"; return 1; }
    APP_PID=
    [ "$status" -eq 0 ] || { echo "exit status $status"; cat "$E2E_TMP/app.log"; return 1; }
    # The 20 s is a guard against a program that waits for the dialog's
    # answer; how long it took is printed, since a loaded machine can
    # stretch any fixed bound.
    echo "gone after $elapsed ms"
}

app_id_and_sigterm() {
    start_app
    greeting_is_up || return 1
    step "the main window and the greeting carry the app id $APP_ID in the compositor" windows_carry_app_id || return 1
    press OK || return 1
    name_box_asks || return 1
    settle >/dev/null
    step "the name box carries the app id $APP_ID in the compositor" windows_carry_app_id || return 1
    step "SIGTERM while the name box is up ends the program with status 0" sigterm_ends_the_program
}

trap cleanup EXIT
trap 'exit 130' INT TERM HUP
start_compositor || exit 1
start_accessibility || exit 1
APP_ENV+=(QT_QPA_PLATFORM=wayland)

scenario "a whole session" whole_session
scenario "the app id and SIGTERM" app_id_and_sigterm

report_time
echo "$failures failed in $SECONDS s"
[ "$failures" -eq 0 ]
