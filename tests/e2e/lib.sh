# Shared steps of the end-to-end tests: a private X display with a window
# manager, and ways to find and drive the program's windows.

# Starts Xvfb on a free display and openbox on it; exports DISPLAY.
start_desktop() {
    local size=${1:-1280x1024x24} dpi=${2:-96}
    E2E_TMP=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 "$size" -dpi "$dpi" -nolisten tcp 3>"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$E2E_TMP/display" ] && break
        sleep 0.1
    done
    [ -s "$E2E_TMP/display" ] || { echo "Xvfb did not start"; cat "$E2E_TMP/xvfb.log"; return 1; }
    export DISPLAY=":$(cat "$E2E_TMP/display")"
    # openbox owns the WM selection once it is ready; a loaded machine may
    # need a while, and an openbox that died early is started once more.
    local attempt
    for attempt in 1 2; do
        openbox --sm-disable >>"$E2E_TMP/openbox.log" 2>&1 &
        OPENBOX_PID=$!
        for _ in $(seq 300); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            kill -0 "$OPENBOX_PID" 2>/dev/null || break
            sleep 0.1
        done
    done
    echo "openbox did not start on $DISPLAY:"
    cat "$E2E_TMP/openbox.log" "$E2E_TMP/xvfb.log"
    return 1
}

stop_desktop() {
    end_app
    stop_accessibility
    [ -n "${OPENBOX_PID:-}" ] && kill "$OPENBOX_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    OPENBOX_PID='' XVFB_PID=''
    rm -rf "${E2E_TMP:-}"
}

# Starts a private session bus and the accessibility bus on it, so that the
# program can be read and driven as a screen reader does. Call it after
# start_desktop; stop_desktop ends both buses.
start_accessibility() {
    local bus
    bus=$(dbus-launch --sh-syntax) || { echo "dbus-launch failed"; return 1; }
    eval "$bus"
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >>"$E2E_TMP/at-spi.log" 2>&1 &
    A11Y_LAUNCHER_PID=$!
    # Qt turns its accessibility bridge on only when the desktop announces a
    # screen reader, or when this variable asks for it.
    APP_ENV+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    # The launcher is ready once it answers on the session bus.
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "the accessibility bus did not start"
    cat "$E2E_TMP/at-spi.log"
    return 1
}

stop_accessibility() {
    # The launcher ends the accessibility bus it started when it is told to end.
    [ -n "${A11Y_LAUNCHER_PID:-}" ] && kill "$A11Y_LAUNCHER_PID" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    A11Y_LAUNCHER_PID='' DBUS_SESSION_BUS_PID=''
    return 0
}

# Extra variables for the program's environment, e.g. from start_accessibility.
APP_ENV=()

# Starts the program in the background; its pid is APP_PID. A background job
# of a script ignores SIGINT and SIGQUIT, unlike a program started from a
# terminal or a desktop, so their default handling is restored.
start_app() {
    env --default-signal=INT,QUIT "${APP_ENV[@]}" "$APP" >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
}

# Prints the id of the visible window whose title is exactly $1, waiting up to 10 s.
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window titled '$1'" >&2
    return 1
}

# Waits up to 10 s until no visible window is titled exactly $1.
wait_gone() {
    for _ in $(seq 100); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
        sleep 0.1
    done
    echo "the window titled '$1' stays" >&2
    return 1
}

# Waits up to 10 s for the program to end and checks its exit status.
expect_exit() {
    local want=$1 status
    for _ in $(seq 100); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$APP_PID" 2>/dev/null; then
        echo "FAIL: the program is still running"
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

# The program file is named BMI, so its dialogs are captioned "Bmi".
TITLE=Bmi
GREETING_TITLES="^($TITLE|請輸入使用者名稱|姓名確認)\$"

failures=0
check() {
    local name=$1
    shift
    if "$@"; then echo "PASS: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
    # A scenario that failed half-way leaves no window behind for the next one.
    end_app
}

# Ends the program if it still runs: SIGTERM, and SIGKILL for a program that
# has not ended within 5 s, so that a hung program cannot hang the tests.
end_app() {
    [ -n "${APP_PID:-}" ] || return 0
    kill "$APP_PID" 2>/dev/null
    for _ in $(seq 50); do
        app_running || break
        sleep 0.1
    done
    app_running && kill -KILL "$APP_PID" 2>/dev/null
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

shot() {
    [ -n "$SHOTS" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1.png"
    return 0
}

# Answers the greeting of the program just started with a name; prints the
# main window's id. (It runs in a subshell, so it does not start the program.)
greet() {
    local win
    win=$(wait_window Form1) || return 1
    wait_window "$TITLE" >/dev/null || return 1
    xdotool key --clearmodifiers Return
    wait_window 請輸入使用者名稱 >/dev/null || return 1
    xdotool type --delay 80 陳大文
    xdotool key --clearmodifiers Return
    wait_window 姓名確認 >/dev/null || return 1
    xdotool key --clearmodifiers Return
    wait_gone 姓名確認 || return 1
    echo "$win"
}

# True when no dialog of the greeting shows within a second.
no_greeting_dialog() {
    sleep 1
    [ -z "$(xdotool search --onlyvisible --name "$GREETING_TITLES" 2>/dev/null)" ]
}

