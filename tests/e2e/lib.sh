# shellcheck shell=bash
# Shared steps of the end-to-end tests: a private X display with a window
# manager, and ways to find and drive the program's windows.

# The folder of these scripts, where the accessibility helper atspi.py lives.
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Starts Xvfb on a free display and openbox on it; exports DISPLAY. A
# resolution other than 96 dpi is also announced as Xft.dpi, the setting
# through which a desktop tells its programs how large to draw. A desktop
# that fails to come up (another X server starting at the same moment can
# take the display this one announced) is ended and started again, three
# times in all.
start_desktop() {
    local size=${1:-1280x1024x24} dpi=${2:-96}
    E2E_TMP=$(mktemp -d)
    for _ in 1 2 3; do
        start_x_and_wm "$size" "$dpi" && return 0
        driver_stop
        # shellcheck disable=SC2086 # an id that is not set drops out
        kill ${OPENBOX_PID:-} ${XVFB_PID:-} 2>/dev/null
        # shellcheck disable=SC2086
        wait ${OPENBOX_PID:-} ${XVFB_PID:-} 2>/dev/null
        OPENBOX_PID='' XVFB_PID=''
    done
    echo "the desktop did not start:"
    cat "$E2E_TMP/openbox.log" "$E2E_TMP/xvfb.log" "$E2E_TMP/driver.log" 2>/dev/null
    return 1
}

start_x_and_wm() {
    local size=$1 dpi=$2
    : >"$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 "$size" -dpi "$dpi" -nolisten tcp 3>"$E2E_TMP/display" 2>>"$E2E_TMP/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$E2E_TMP/display" ] && break
        sleep 0.1
    done
    [ -s "$E2E_TMP/display" ] || return 1
    DISPLAY=":$(cat "$E2E_TMP/display")"
    export DISPLAY
    driver_start || return 1
    # openbox announces _NET_SUPPORTING_WM_CHECK once it is ready; a loaded
    # machine may need a while, and an openbox that died early is started
    # once more.
    for _ in 1 2; do
        kill -0 "$XVFB_PID" 2>/dev/null || return 1
        openbox --sm-disable >>"$E2E_TMP/openbox.log" 2>&1 7>&- 8<&- &
        OPENBOX_PID=$!
        if drv wait-wm 60 "$OPENBOX_PID"; then
            [ "$dpi" = 96 ] || echo "Xft.dpi: $dpi" | xrdb -merge
            return 0
        fi
    done
    return 1
}

stop_desktop() {
    end_app
    stop_accessibility
    driver_stop
    [ -n "${PANEL_PID:-}" ] && kill "$PANEL_PID" 2>/dev/null
    PANEL_PID=''
    [ -n "${OPENBOX_PID:-}" ] && kill "$OPENBOX_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    OPENBOX_PID='' XVFB_PID=''
    rm -rf "${E2E_TMP:-}"
}

# Starts a panel HEIGHT pixels high along the bottom of the screen, as a
# desktop's task bar is: a dock window that reserves its strip through
# _NET_WM_STRUT_PARTIAL (and the older _NET_WM_STRUT), on every desktop.
# The window manager takes the strip out of the work area; the panel is
# ready once _NET_WORKAREA says so. stop_desktop ends it.
start_panel() {
    local height=$1 width screen_height want
    read -r width screen_height < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    /usr/bin/python3 - "$height" >>"$E2E_TMP/panel.log" 2>&1 7>&- 8<&- <<'PY' &
import sys
from Xlib import X, Xatom, Xutil, display

height = int(sys.argv[1])
d = display.Display()
screen = d.screen()
width, screen_height = screen.width_in_pixels, screen.height_in_pixels
# Grey, so that screenshots show it against the black root window.
grey = screen.default_colormap.alloc_named_color("grey50").pixel
panel = screen.root.create_window(0, screen_height - height, width, height, 0, screen.root_depth,
                                  X.InputOutput, X.CopyFromParent, background_pixel=grey)
panel.set_wm_name("panel")
panel.set_wm_class("panel", "Panel")
# Without a position of the user's, openbox would place the window itself.
panel.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.USSize, x=0, y=screen_height - height,
                          width=width, height=height)
atom = d.intern_atom
panel.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
# On all desktops, so that every desktop's work area leaves the strip out.
panel.change_property(atom("_NET_WM_DESKTOP"), Xatom.CARDINAL, 32, [0xFFFFFFFF])
panel.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, 0, height])
# left, right, top, bottom, then the start and end of each strip along its edge.
panel.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                      [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
panel.map()
d.flush()
while True:
    d.next_event()
PY
    PANEL_PID=$!
    want="0 0 $width $((screen_height - height))"
    drv wait-work-area "$want" 60 && return 0
    echo "the work area is $(work_area), not $want, with a panel of $height px"
    cat "$E2E_TMP/panel.log"
    return 1
}

# Prints the work area "x y width height" of the first desktop: the screen
# less what panels reserve.
work_area() {
    drv work-area
}

# Prints a window's outer rectangle "x y width height", frame included.
outer_rectangle() {
    drv outer "$1"
}

# Prints a window's client area "x y width height" on the screen.
client_rectangle() {
    drv client "$1"
}

# Prints a window's frame extents "left right top bottom".
frame_extents() {
    drv extents "$1"
}

# Prints a window's outer rectangle once it has stayed the same for 0.8 s:
# a window is placed by its frame only once the window manager has framed
# it, and may move or shrink then. Gives up after 30 s with what it last saw.
steady_rectangle() {
    drv steady "$1" 30
}

# True when the window, once steady, lies wholly inside the work area, frame included.
inside_work_area() {
    local outer x y w h wx wy ww wh
    outer=$(steady_rectangle "$1") || { echo "the window did not come to rest: $outer"; return 1; }
    read -r x y w h <<<"$outer"
    read -r wx wy ww wh < <(work_area)
    [ "$x" -ge "$wx" ] && [ "$y" -ge "$wy" ] && [ $((x + w)) -le $((wx + ww)) ] && [ $((y + h)) -le $((wy + wh)) ] \
        && return 0
    echo "outer rectangle $x,$y ${w}x$h is not inside the work area $wx,$wy ${ww}x$wh"
    return 1
}

# Starts a private session bus and the accessibility bus on it, so that the
# program can be read and driven as a screen reader does. Call it after
# start_desktop; stop_desktop ends both buses.
start_accessibility() {
    local bus
    bus=$(dbus-launch --sh-syntax 7>&- 8<&-) || { echo "dbus-launch failed"; return 1; }
    eval "$bus"
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >>"$E2E_TMP/at-spi.log" 2>&1 7>&- 8<&- &
    A11Y_LAUNCHER_PID=$!
    # Qt turns its accessibility bridge on only when the desktop announces a
    # screen reader, or when this variable asks for it.
    APP_ENV+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    # The launcher is ready once it answers on the session bus; then the
    # helper starts again, to keep a connection to that bus too.
    for _ in $(seq 300); do
        if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1; then
            driver_start && return 0
            break
        fi
        sleep 0.1
    done
    echo "the accessibility bus did not start"
    cat "$E2E_TMP/at-spi.log"
    return 1
}

# Ends the buses, and with them the helper that uses them; a desktop that
# stays up is ended right after, by stop_desktop.
stop_accessibility() {
    [ -z "${A11Y_LAUNCHER_PID:-}" ] || driver_stop
    # The launcher ends the accessibility bus it started when it is told to end.
    [ -n "${A11Y_LAUNCHER_PID:-}" ] && kill "$A11Y_LAUNCHER_PID" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    A11Y_LAUNCHER_PID='' DBUS_SESSION_BUS_PID=''
    return 0
}

# Wayland without a desktop: weston's headless compositor.

# The compositor's description of everything it shows. --debug lets any
# client ask for it.
scene_graph() {
    timeout 10 weston-debug scene-graph 2>/dev/null
}

# True once weston runs and has put up its desktop.
weston_ready() {
    kill -0 "$WESTON_PID" 2>/dev/null && scene_graph | grep -q 'panel for output'
}

# Starts weston's headless compositor with a private runtime directory, no X
# server and the desktop shell; exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
# Ready means that the shell has put up its panel, so that screenshots show
# the whole desktop. The socket lies in the private directory, so compositors
# of tests that run at the same time cannot meet.
start_compositor() {
    E2E_TMP=$(mktemp -d)
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=bmi-e2e
    # Nothing may fall back to an X server that happens to be around.
    unset DISPLAY
    # No weston.ini of the machine's user, and no screen lock on a slow run.
    # The log gets every protocol request of every client, which is how a
    # window's parent can be seen from outside.
    weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 \
        --debug --no-config --idle-time=0 --logger-scopes=log,proto >"$E2E_TMP/weston.log" 2>&1 7>&- 8<&- &
    WESTON_PID=$!
    within_ms 20000 0.1 weston_ready && return 0
    echo "weston did not start:"
    cat "$E2E_TMP/weston.log"
    return 1
}

stop_compositor() {
    [ -n "${WESTON_PID:-}" ] || return 0
    kill "$WESTON_PID" 2>/dev/null
    for _ in $(seq 50); do
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$WESTON_PID" 2>/dev/null
    wait "$WESTON_PID" 2>/dev/null
    WESTON_PID=
}

# Prints "title<TAB>app id" for each top-level window of the program that the
# compositor shows, topmost first; the app id is empty when none was set.
compositor_windows() {
    scene_graph | sed -n "s/.*(role xdg_toplevel, PID $APP_PID, surface ID [0-9]*, top-level window '\(.*\)'\( of \([^,]*\)\)\{0,1\}, 0x[0-9a-f]*):\$/\1\t\3/p"
}

# Extra variables for the program's environment, e.g. from start_accessibility.
APP_ENV=()

# Starts the program in the background; its pid is APP_PID. A background job
# of a script ignores SIGINT and SIGQUIT, unlike a program started from a
# terminal or a desktop, so their default handling is restored.
start_app() {
    local traced=()
    # Under AddressSanitizer, each allocation is traced through Qt's own
    # frames too, which keep no frame pointers: a leak that Qt makes can then
    # be told by the Qt function that made it, as the suppressions name it,
    # rather than only by Qt's library.
    [ -z "${ASAN_OPTIONS:-}" ] || traced=(ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0")
    env --default-signal=INT,QUIT "${APP_ENV[@]}" "${traced[@]}" "$APP" >"$E2E_TMP/app.log" 2>&1 7>&- 8<&- &
    APP_PID=$!
}

# Prints the ids (in decimal) of the managed windows on screen whose title
# matches the extended regular expression $1. The title is read from
# _NET_WM_NAME: a program in a locale that the C library lacks (or in C)
# writes the older WM_NAME as UTF-8 bytes taken for Latin-1, so a search by
# WM_NAME (xdotool search --name) misses every title that is not ASCII.
windows_titled() {
    drv titled "$1"
}

# How long a wait for a window, or for the program to end, may take: far
# more than it takes even under load, so that only a fault runs into it.
WAIT_SECONDS=60

# Prints the id of the visible window whose title is exactly $1, waiting
# for it; a wait that runs out says so, naming the program's windows.
wait_window() {
    drv wait-window "$1" "$WAIT_SECONDS" "${APP_PID:-}"
}

# Waits until no visible window is titled exactly $1.
wait_gone() {
    drv wait-gone "$1" "$WAIT_SECONDS" "${APP_PID:-}"
}

# Waits up to $2 seconds for the process $1 to end (an ended process
# waiting to be reaped counts as ended). Without the helper (after the
# desktop has gone) it looks every 0.1 s.
wait_exit() {
    if [ -n "${DRIVER_PID:-}" ]; then
        drv wait-exit "$1" "$2" 2>/dev/null
        return
    fi
    local tries=$(($2 * 10))
    while [ "$tries" -gt 0 ]; do
        [ -n "$1" ] && [ -d "/proc/$1" ] && [ "$(awk '/^State:/ {print $2}' "/proc/$1/status" 2>/dev/null)" != Z ] \
            || return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# Waits for the program to end and checks its exit status.
expect_exit() {
    local want=$1 status
    if ! wait_exit "$APP_PID" "$WAIT_SECONDS"; then
        echo "FAIL: the program is still running after $WAIT_SECONDS s"
        return 1
    fi
    wait "$APP_PID"
    status=$?
    APP_PID=
    [ "$status" -eq "$want" ] || { echo "FAIL: exit status $status, expected $want"; cat "$E2E_TMP/app.log"; return 1; }
}

# Clicks at a point of a window's client area.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Types a height and a weight into the main window $1 as a person does:
# a click into each box at its designed place, all of it selected, then
# typed over. The focus stays in the weight box. Where the accessibility
# bus runs, each box is read back and typed again if a key was lost, as
# type_into_focus does.
enter_values() {
    click_at "$1" 200 224
    xdotool key --clearmodifiers ctrl+a
    type_into_focus "$2" 20 || echo "the height box did not take $2" >&2
    click_at "$1" 200 264
    xdotool key --clearmodifiers ctrl+a
    type_into_focus "$3" 20 || echo "the weight box did not take $3" >&2
}

# Runs the command given every $2 seconds until it succeeds or $1 ms have
# passed; fails when time runs out. The command may leave variables of its
# caller set, for the caller to say what it saw last.
within_ms() {
    local limit=$1 step=$2 start
    shift 2
    now_ms
    start=$NOW_MS
    until "$@"; do
        now_ms
        [ $((NOW_MS - start)) -ge "$limit" ] && return 1
        # With the helper up, the next look comes as soon as an event says
        # that something changed, and after the step at the latest.
        if [ -n "${DRIVER_PID:-}" ]; then drv pause "$step"; else sleep "$step"; fi
    done
}

# The program file is named BMI, so its dialogs are captioned "Bmi".
TITLE=Bmi
GREETING_TITLES="^($TITLE|請輸入使用者名稱|姓名確認)\$"

failures=0
check() {
    local name=$1 start took
    shift
    now_ms
    start=$NOW_MS
    if "$@"; then took=PASS; else took=FAIL; failures=$((failures + 1)); fi
    now_ms
    # How long each scenario took, for finding where a run's time goes.
    echo "$took: $name ($(((NOW_MS - start) / 100 / 10)).$(((NOW_MS - start) / 100 % 10)) s)"
    # A scenario that failed half-way leaves no window behind for the next one.
    end_app
}

# Ends the program if it still runs: SIGTERM, and SIGKILL for a program that
# has not ended within 5 s, so that a hung program cannot hang the tests.
end_app() {
    [ -n "${APP_PID:-}" ] || return 0
    kill "$APP_PID" 2>/dev/null
    wait_exit "$APP_PID" 5 || kill -KILL "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=
    return 0
}

# True while the program runs; an ended program waiting to be reaped does not count.
app_running() {
    local key value
    [ -n "${APP_PID:-}" ] || return 1
    while read -r key value _; do
        [ "$key" = State: ] && { [ "$value" != Z ]; return; }
    done 2>/dev/null <"/proc/$APP_PID/status"
    return 1
}

# Keeps a screenshot named $1 in the folder SHOTS, when one was given: the
# whole screen, or only the window $2, frame included, once it has come to
# rest (scripts/screenshot takes the README's record window from here).
shot() {
    local crop=() x y w h
    [ -n "$SHOTS" ] || return 0
    mkdir -p "$SHOTS"
    if [ -n "${2:-}" ]; then
        read -r x y w h < <(steady_rectangle "$2") && crop=(-crop "${w}x$h+$x+$y" +repage)
    fi
    import -window root "${crop[@]}" "$SHOTS/$1.png"
    return 0
}

# Starts the program and answers its greeting; MAIN_WINDOW is its window.
started() {
    start_app
    walk_greeting Return || { echo "the greeting could not be answered"; return 1; }
}

# Ends the program with 「結束程式」 at its designed place, as a person does.
ended() {
    click_at "$MAIN_WINDOW" 490 733
    expect_exit 0 || { echo "「結束程式」 did not end the program"; return 1; }
}

# Keeping results, for the sessions of the record (records.sh, people.sh).
# The panel's buttons, at their designed places in the window.
KEEP="104 689"
HISTORY="192 689"

result_shown() {
    [ -n "$(atspi text-of "$APP_PID" 分析結果)" ]
}

# True while a screen reader can read text $1 somewhere in the program.
shows_text() {
    atspi readable "$APP_PID" | grep -qF "$1"
}

kept() {
    shows_text "已儲存：BMI $1"
}

# Clicks 「歷史紀錄」 until its window opens: the main window takes no click
# until the greeting's last dialog has given it back its input.
open_records() {
    # shellcheck disable=SC2086 # two coordinates
    click_at "$MAIN_WINDOW" $HISTORY
    [ -n "$(windows_titled '^歷史紀錄$')" ]
}

# Analyses height $1 and weight $2 and keeps the result, whose figure is $3.
keep() {
    enter_values "$MAIN_WINDOW" "$1" "$2"
    click_at "$MAIN_WINDOW" 400 312
    within_ms 20000 0.1 result_shown || return 1
    # shellcheck disable=SC2086 # two coordinates
    click_at "$MAIN_WINDOW" $KEEP
    within_ms 20000 0.1 kept "$3"
}

# Types text into the focused box, with $2 ms between keys (80 unless
# given). xdotool types a character that the keyboard lacks by remapping a
# spare key for it, and a program that a loaded machine holds back can read
# that key after the mapping has moved on, and lose the character or take
# another. Where the accessibility bus runs, each character is therefore
# typed on its own and the box read back: a character that did not land as
# typed is typed again, more slowly, after the box is set back over the bus
# to what had landed before it. Every character in the box has still come
# from the keyboard. Without the bus the text is typed in one go.
type_into_focus() {
    local text=$1 delay=${2:-80} typed='' c try seen i
    if [ -z "${A11Y_LAUNCHER_PID:-}" ]; then
        xdotool type --delay "$delay" -- "$text"
        return 0
    fi
    # Characters, not bytes, whatever the script's own locale.
    local LC_ALL=C.UTF-8
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        for try in 1 2 3 4 5; do
            xdotool type --delay $((delay * try)) -- "$c"
            seen=$(drv wait-focused-text "$APP_PID" "$typed$c" 10) && break
            echo "typing '$c' after '$typed' gave '$seen' (try $try)" >&2
            [ "$try" -lt 5 ] || return 1
            [ "$(atspi set-text "$APP_PID" "$typed")" = set ] || return 1
        done
        typed+=$c
    done
}

# Answers the greeting of the program just started with a name; prints the
# main window's id. (It runs in a subshell, so it does not start the program.)
greet() {
    walk_greeting Return || return 1
    echo "$MAIN_WINDOW"
}

# Answers the greeting of the program just started from the keyboard and sets
# MAIN_WINDOW to the main window's id: Enter on the greeting and on the name
# box (the name is typed the first time), and on the confirmation each key
# given in turn. Every key but the last must answer No and bring the name
# box back; the last must answer Yes. While each dialog is up, the command
# in GREETING_HOOK (if any) runs with the dialog's kind (greeting, name-box
# or confirmation) and window id. GREETING_NAME is what is typed, 陳大文
# unless set; set empty, nothing is typed (a hook may put the name in).
GREETING_HOOK=
walk_greeting() {
    local dialog key
    MAIN_WINDOW=$(wait_window Form1) || return 1
    dialog=$(wait_window "$TITLE") || return 1
    greeting_hook greeting "$dialog"
    xdotool key --clearmodifiers Return
    dialog=$(wait_window 請輸入使用者名稱) || return 1
    greeting_hook name-box "$dialog"
    # Keys go to the active window: typed before the box is active, the
    # first characters of the name would be lost on a loaded machine.
    drv wait-active "$dialog" "$WAIT_SECONDS" || { echo "the name box did not become active" >&2; return 1; }
    local name=${GREETING_NAME-陳大文}
    # A session that needs the name exactly and not the typing (records.sh)
    # may set it over the accessibility bus instead.
    if [ -z "$name" ]; then
        :
    elif [ -n "${NAME_OVER_ATSPI:-}" ]; then
        [ "$(atspi set-text "$APP_PID" "$name")" = set ] || { echo "the name could not be set" >&2; return 1; }
    else
        type_into_focus "$name" || { echo "the name box did not take $name" >&2; return 1; }
    fi
    while :; do
        xdotool key --clearmodifiers Return
        dialog=$(wait_window 姓名確認) || return 1
        greeting_hook confirmation "$dialog"
        key=$1
        xdotool key --clearmodifiers "$key"
        [ $# -gt 1 ] || break
        shift
        wait_window 請輸入使用者名稱 >/dev/null || { echo "'$key' did not answer No" >&2; return 1; }
    done
    wait_gone 姓名確認 || { echo "'$key' did not answer Yes" >&2; return 1; }
    # Clicks and keys that come before the main window has its input back
    # are lost on a loaded machine.
    drv wait-active "$MAIN_WINDOW" "$WAIT_SECONDS" || { echo "the main window did not become active" >&2; return 1; }
}

# True while the window $1 (a decimal id) is the active one.
window_active() {
    [ "$(drv active)" = "$1" ]
}

greeting_hook() {
    [ -z "$GREETING_HOOK" ] || "$GREETING_HOOK" "$@"
}

# Prints PASS or FAIL for one assertion of a scenario and counts a failure;
# the scenario goes on either way.
verify() {
    local name=$1
    shift
    if "$@"; then echo "PASS: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
}

# Clicks the centre of the showing push button named $2 in the window $1,
# where assistive technology says the button is. Qt reports positions in
# its device-independent pixels, which are not the screen's own on a
# high-resolution desktop (1.5 of them at 144 dpi), so the offset within
# the window is scaled by the ratio of the window's width on screen to its
# width as reported.
click_button() {
    local win=$1 name=$2 extents cx cy cw wx wy ww bx by bw bh
    extents=$(drv button-extents "$APP_PID" "$(drv title "$win")" "$name") \
        || { echo "「$name」 was not found over AT-SPI"; return 1; }
    read -r wx wy ww _ bx by bw bh <<<"$extents"
    read -r cx cy cw _ < <(client_rectangle "$win")
    [ "$ww" -gt 0 ] || { echo "the window reports no width over AT-SPI"; return 1; }
    xdotool mousemove $((cx + (2 * (bx - wx) + bw) * cw / (2 * ww))) $((cy + (2 * (by - wy) + bh) * cw / (2 * ww))) \
        click 1
}

# Tells where the pointer is against the work area, for a report of a
# click that missed: outside it, a panel may cover what was clicked.
pointer_in_work_area() {
    local x y wx wy ww wh where=inside
    eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=' | tr XY xy)"
    read -r wx wy ww wh < <(work_area)
    [ "$x" -ge "$wx" ] && [ "$y" -ge "$wy" ] && [ "$x" -lt $((wx + ww)) ] && [ "$y" -lt $((wy + wh)) ] || where=outside
    echo "the pointer at $x,$y is $where the work area $wx,$wy ${ww}x$wh"
}

# True when no dialog of the greeting shows once the program is idle.
no_greeting_dialog() {
    settle >/dev/null
    [ -z "$(windows_titled "$GREETING_TITLES")" ]
}

# Sets NOW_MS to the wall-clock time in milliseconds, without starting a process.
now_ms() {
    local t=${EPOCHREALTIME//[.,]/}
    NOW_MS=$((t / 1000))
}

# Prints the program's processor time so far, in clock ticks.
cpu_ticks() {
    local fields
    read -r -a fields 2>/dev/null <"/proc/$APP_PID/stat" || { echo 0; return; }
    echo $((fields[13] + fields[14]))
}

# Prints "id state title" for each window of the program that the window
# manager manages (ids in decimal, state Normal or Iconic). A window's
# _NET_WM_PID tells whose it is: frames and other clients carry none.
program_windows() {
    drv program-windows "$APP_PID"
}

# Waits until the program is idle: its windows unchanged and hardly any
# processor time used for a whole second. A program that spins never gets
# there; then it gives up after SETTLE_LIMIT_MS (20 s unless a script sets
# more), and the checks that follow tell. The helper measures it where it
# sees the windows (on X); on Wayland the compositor's list of them is
# looked at here.
settle() {
    if [ -n "${DRIVER_PID:-}" ] && [ -n "${DISPLAY:-}" ]; then
        drv settle "$APP_PID" "${SETTLE_LIMIT_MS:-20000}"
        return
    fi
    local limit=${SETTLE_LIMIT_MS:-20000}
    local before now cpu_before cpu start since
    before=$(program_windows)
    cpu_before=$(cpu_ticks)
    now_ms
    start=$NOW_MS since=$NOW_MS
    while :; do
        sleep 0.2
        now=$(program_windows)
        cpu=$(cpu_ticks)
        now_ms
        if [ "$now" != "$before" ] || [ $((cpu - cpu_before)) -gt 5 ]; then
            before=$now cpu_before=$cpu since=$NOW_MS
        elif [ $((NOW_MS - since)) -ge 1000 ]; then
            return 0
        fi
        [ $((NOW_MS - start)) -ge "$limit" ] && { echo "(the program did not become idle within $((limit / 1000)) s)"; return 1; }
    done
}

# Reads and drives the program as a screen reader does, with atspi.py's
# commands and answers, through the session's helper.
atspi() {
    drv atspi "$@"
}

# The session's helper, driver.py: one process that keeps a connection to
# the X server and, once start_accessibility has started the bus, to the
# accessibility bus, and answers requests (drv) over two pipes held on
# descriptors 7 and 8, so that command substitutions reach it too. It is
# started again whenever the display or the bus changes. Programs started
# in the background get neither descriptor.
DRIVER_PID=
DRIVER_REQUESTS=0
driver_start() {
    local args=()
    driver_stop
    [ -n "${DISPLAY:-}" ] && args+=(--x)
    [ -n "${A11Y_LAUNCHER_PID:-}" ] && args+=(--atspi)
    rm -f "$E2E_TMP/driver.in" "$E2E_TMP/driver.out"
    mkfifo "$E2E_TMP/driver.in" "$E2E_TMP/driver.out" || return 1
    /usr/bin/python3 "$E2E_DIR/driver.py" "${args[@]}" <"$E2E_TMP/driver.in" >"$E2E_TMP/driver.out" \
        2>>"$E2E_TMP/driver.log" &
    DRIVER_PID=$!
    exec 7>"$E2E_TMP/driver.in" 8<"$E2E_TMP/driver.out"
    # Its first answer says that it is connected.
    drv_answer >/dev/null && return 0
    echo "the helper did not start:"
    cat "$E2E_TMP/driver.log"
    driver_stop
    return 1
}

# Ends the helper: told to, or killed when it does not go within 5 s.
driver_stop() {
    [ -n "${DRIVER_PID:-}" ] || return 0
    local count
    count=$(drv count 2>/dev/null) && DRIVER_REQUESTS=$((DRIVER_REQUESTS + count))
    printf 'quit\n' >&7 2>/dev/null
    exec 7>&- 8<&-
    local tries=50
    while kill -0 "$DRIVER_PID" 2>/dev/null && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    kill -KILL "$DRIVER_PID" 2>/dev/null
    wait "$DRIVER_PID" 2>/dev/null
    DRIVER_PID=
    return 0
}

# Sends one request to the helper, its words as arguments, and prints its
# answer; returns the answer's status. The answer is read whole before any
# of it is printed, so that a reader that stops early (grep -q) cannot leave
# the rest of it in the pipe for the next request.
drv() {
    [ -n "${DRIVER_PID:-}" ] || { echo "no helper runs for: $*" >&2; return 69; }
    local IFS=$'\x1f'
    printf '%s\n' "$*" >&7 || { echo "the helper has gone (request: $*)" >&2; return 69; }
    drv_answer
}

drv_answer() {
    local line out='' err='' IFS=
    # The longest wait a request makes is a few minutes; a helper silent
    # for longer than that is stuck.
    while read -r -t 600 -u 8 line; do
        case $line in
            $'\x04'*)
                [ -z "$err" ] || printf '%s' "$err" >&2
                printf '%s' "$out"
                return "${line#?}" ;;
            $'\x02'*) err+="${line#?}"$'\n' ;;
            *) out+="$line"$'\n' ;;
        esac
    done
    echo "the helper did not answer" >&2
    return 69
}

# Prints the script's wall time and the machine's load beside it, and how
# many requests the helper answered, for comparing runs.
report_time() {
    local load
    read -r load </proc/loadavg
    [ -z "${DRIVER_PID:-}" ] || DRIVER_REQUESTS=$((DRIVER_REQUESTS + $(drv count)))
    echo "TIME: $SECONDS s wall, load average $load, $DRIVER_REQUESTS requests to the helper"
}

