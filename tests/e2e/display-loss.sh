#!/usr/bin/env bash
# The real program when its display goes away under it: the X server killed
# in each state of the program, and weston killed in two. Each time the
# program must be gone, with status 1, having said only the one sentence,
# and without leaving a core dump behind. How long it took is printed; the
# 20 s it is given is a guard against a program that hangs, far above the
# tens of milliseconds it takes, since a loaded machine and the sanitizers'
# leak scan at exit can stretch any fixed bound.
# Usage: display-loss.sh path/to/BMI [folder for screenshots]
set -u
APP=$(realpath "$1")
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"

SENTENCE="BMI has ended because its display went away: the X server or Wayland compositor it was shown on stopped."
NAME_BOX=請輸入使用者名稱
CONFIRMATION=姓名確認

# The program runs in a folder of its own, allowed to dump core there: the
# kernel writes a core into the crashing process's folder when its
# core_pattern is a plain file name ("core", "core.%p").
SCRATCH=$(mktemp -d)
ulimit -c unlimited 2>/dev/null
cd "$SCRATCH" || exit 1

# True when a process that crashes in the scratch folder leaves a core
# there, so that an empty folder afterwards means something. A core_pattern
# that pipes cores to a collector (systemd-coredump, apport) or a hard limit
# of 0 takes them elsewhere; then only the exit status tells of a crash.
cores_land_here() {
    { bash -c 'kill -SEGV $$'; } 2>/dev/null
    [ -n "$(ls -A "$SCRATCH")" ] || return 1
    rm -f -- "$SCRATCH"/*
}

# Prints what the program left in its folder; nothing at all is right.
left_behind() {
    ls -A "$SCRATCH"
}

# Kills the display server $1 under the program and checks how the program
# ends. (bash's own report of the server killed by a signal is left out.)
ends_when_killed() {
    local server=$1 start elapsed status='' said left ok=0
    now_ms
    start=$NOW_MS
    exec 3>&2 2>/dev/null
    kill -KILL "$server"
    within_ms 20000 0.02 program_gone
    now_ms
    elapsed=$((NOW_MS - start))
    app_running || { wait "$APP_PID"; status=$?; }
    wait "$server"
    exec 2>&3 3>&-
    [ -n "$status" ] || { echo "still running $elapsed ms after the display went away"; return 1; }
    APP_PID=
    said=$(cat "$E2E_TMP/app.log")
    # A status of 1 also rules out death by a signal (128 and more).
    [ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; ok=1; }
    [ "$said" = "$SENTENCE" ] || { echo "it said: $said"; ok=1; }
    left=$(left_behind)
    [ -z "$left" ] || { echo "it left in its folder: $left"; rm -rf -- "${SCRATCH:?}"/*; ok=1; }
    [ "$ok" -ne 0 ] || echo "gone after $elapsed ms"
    return "$ok"
}

program_gone() {
    ! app_running
}

# Brings the program just started under X11 to the state $1, from the
# keyboard and the mouse as a person would; sets MAIN_WINDOW to the main
# window's id.
bring_to() {
    local state=$1 main
    main=$(wait_window Form1) || return 1
    MAIN_WINDOW=$main
    wait_window "$TITLE" >/dev/null || return 1
    [ "$state" = greeting ] && return 0
    xdotool key --clearmodifiers Return
    wait_window "$NAME_BOX" >/dev/null || return 1
    [ "$state" = name-box ] && return 0
    xdotool key --clearmodifiers Return
    wait_window "$CONFIRMATION" >/dev/null || return 1
    [ "$state" = confirmation ] && return 0
    xdotool key --clearmodifiers y
    wait_gone "$CONFIRMATION" || return 1
    case $state in
        idle) ;;
        # 0 asks for values; a text that is no integer is reported.
        enter-values | conversion-report)
            if [ "$state" = enter-values ]; then enter_values "$main" 0 0; else enter_values "$main" abc 65; fi
            click_at "$main" 400 312
            wait_window "$TITLE" >/dev/null || return 1 ;;
        # The band picture is drawn beside a result.
        result)
            enter_values "$main" 170 65
            click_at "$main" 400 312 ;;
    esac
    settle >/dev/null
}

x_server_killed() {
    local state=$1
    start_desktop || return 1
    start_app
    bring_to "$state" || { stop_desktop; return 1; }
    shot "display-loss-$state"
    ends_when_killed "$XVFB_PID"
    local ok=$?
    stop_desktop
    return "$ok"
}

# Inside a paint: the program runs under gdb, which kills the X server from
# inside the band picture's paint handler, notes when, and lets the paint go
# on. gdb catches a crash itself, so its report stands for the exit status
# and a core.
x_server_killed_inside_a_paint() {
    local gdb_pid start elapsed report ok=0
    start_desktop || return 1
    cat >"$E2E_TMP/paint.gdb" <<GDB
set pagination off
set breakpoint pending on
break TForm1::PaintBox1Paint
commands 1
  silent
  shell kill -KILL $XVFB_PID; date +%s%3N >"$E2E_TMP/killed-at"
  continue
end
run 2>"$E2E_TMP/app.log"
GDB
    gdb -batch -x "$E2E_TMP/paint.gdb" "$APP" >"$E2E_TMP/gdb.log" 2>&1 &
    gdb_pid=$!
    within_ms 20000 0.1 inferior_of "$gdb_pid" || { echo "gdb started no program"; stop_desktop; return 1; }
    bring_to idle || { stop_desktop; return 1; }
    enter_values "$MAIN_WINDOW" 170 65
    click_at "$MAIN_WINDOW" 400 312 2>/dev/null
    within_ms 60000 0.05 test -s "$E2E_TMP/killed-at" || {
        echo "the picture was not painted within 60 s"
        stop_desktop
        return 1
    }
    exec 3>&2 2>/dev/null
    within_ms 20000 0.02 program_gone
    now_ms
    elapsed=$((NOW_MS - $(cat "$E2E_TMP/killed-at")))
    app_running && { echo "still running $elapsed ms after the display went away"; ok=1; }
    end_app
    wait "$gdb_pid" "$XVFB_PID"
    exec 2>&3 3>&-
    report=$(grep -E '^\[Inferior 1 \(process [0-9]+\) exited|received signal|^Program terminated' "$E2E_TMP/gdb.log")
    [[ $report == *"exited with code 01]" ]] || { echo "gdb: ${report:-$(tail -n 5 "$E2E_TMP/gdb.log")}"; ok=1; }
    [ "$(cat "$E2E_TMP/app.log")" = "$SENTENCE" ] || { echo "it said: $(cat "$E2E_TMP/app.log")"; ok=1; }
    [ "$ok" -ne 0 ] || echo "gone after $elapsed ms"
    stop_desktop
    return "$ok"
}

# True once gdb ($1) has started the program; sets APP_PID to its pid.
inferior_of() {
    APP_PID=$(pgrep -P "$1" | head -n 1)
    [ -n "$APP_PID" ]
}

# True when the compositor shows a window of the program titled exactly $1.
compositor_shows() {
    compositor_windows | cut -f1 | grep -qxF "$1"
}

# Waits up to 60 s, a guard far above the second or two it takes, for the
# compositor to show (or, with "!", to no longer show) a window of the
# program titled $1: a program under the sanitizers on a loaded machine
# took more than 15 s to put up its greeting.
wait_on_compositor() {
    if [ "$1" = '!' ]; then
        within_ms 60000 0.1 eval "! compositor_shows '$2'" && return 0
    else
        within_ms 60000 0.1 compositor_shows "$1" && return 0
    fi
    echo "timed out after 60 s waiting for the compositor to ${2:+no longer }show a window titled '${2:-$1}';" \
        "the compositor's windows of the program: $(compositor_windows | cut -f1 | tr '\n' ' ')"
    return 1
}

# Brings the program just started on Wayland to the state $1, answering
# the greeting over the accessibility bus (weston's headless compositor
# takes no input from outside).
bring_to_on_wayland() {
    wait_on_compositor Form1 && wait_on_compositor "$TITLE" || return 1
    [ "$1" = greeting ] && return 0
    atspi press "$APP_PID" OK >/dev/null && wait_on_compositor "$NAME_BOX" || return 1
    atspi press "$APP_PID" OK >/dev/null && wait_on_compositor "$CONFIRMATION" || return 1
    atspi press "$APP_PID" Yes >/dev/null && wait_on_compositor ! "$CONFIRMATION" || return 1
    settle >/dev/null
}

compositor_killed() {
    local state=$1 ok
    start_compositor || return 1
    start_accessibility || { stop_compositor; stop_desktop; return 1; }
    APP_ENV+=(QT_QPA_PLATFORM=wayland)
    start_app
    if bring_to_on_wayland "$state"; then
        ends_when_killed "$WESTON_PID"
        ok=$?
        WESTON_PID=
    else
        ok=1
    fi
    stop_compositor
    stop_desktop
    APP_ENV=()
    return "$ok"
}

trap 'end_app; stop_compositor; stop_desktop; rm -rf -- "$SCRATCH"' EXIT
trap 'exit 130' INT TERM HUP

if cores_land_here; then
    echo "a process that crashes in the program's folder leaves a core there (core_pattern $(cat /proc/sys/kernel/core_pattern))"
else
    echo "NOTE: cores do not land in the program's folder (core_pattern $(cat /proc/sys/kernel/core_pattern)," \
        "ulimit -c $(ulimit -c)); only the exit status rules out a crash"
fi

# Qt warns on stderr when XDG_RUNTIME_DIR is not set; the program must say
# nothing but its sentence, so it gets a private one on X11 too.
export XDG_RUNTIME_DIR=$SCRATCH.runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
trap 'end_app; stop_compositor; stop_desktop; rm -rf -- "$SCRATCH" "$SCRATCH.runtime"' EXIT

for state in greeting name-box confirmation enter-values conversion-report idle result; do
    check "the X server killed in the state '$state' ends the program, status 1, one sentence, no core" \
        x_server_killed "$state"
done
if command -v gdb >/dev/null; then
    check "the X server killed inside a paint ends the program, status 1, one sentence" \
        x_server_killed_inside_a_paint
else
    echo "SKIP: the X server killed inside a paint: gdb is not installed; scripts/install-deps --test installs it"
fi
for state in greeting idle; do
    check "weston killed in the state '$state' ends the program, status 1, one sentence, no core" \
        compositor_killed "$state"
done

report_time
echo "$failures failed in $SECONDS s"
[ "$failures" -eq 0 ]
