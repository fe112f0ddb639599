#!/usr/bin/env bash
# The real program where something it needs is missing: no display to show
# its windows on (none named, none running, a framebuffer platform without a
# framebuffer, a platform Qt does not know), and no font for Traditional
# Chinese.
# Usage: environments.sh path/to/BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"

SENTENCE="BMI needs a graphical desktop: check that DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) names a running one."

# Runs the program with no usable display, in the environment given after
# the sentence it must say, and checks that it ends at once with status 1,
# having said only that sentence: no core dump, no Qt advice about
# reinstalling.
says_only() {
    local sentence=$1 out status
    shift
    out=$(mktemp)
    timeout 20 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$APP" >"$out" 2>&1
    status=$?
    local said
    said=$(cat "$out")
    rm -f "$out"
    [ "$status" -eq 1 ] || { echo "exit status $status, expected 1; it said: $said"; return 1; }
    [ "$said" = "$sentence" ] || { echo "it said: $said"; return 1; }
}

no_display() {
    says_only "$SENTENCE" -u DISPLAY
}

# A display that names no running server.
unreachable_display() {
    says_only "$SENTENCE" DISPLAY=:987
}

# The framebuffer platform where there is no framebuffer: Qt starts, with
# no screen at all.
no_framebuffer() {
    says_only "$SENTENCE" -u DISPLAY QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0
}

# A platform name that Qt has no plugin for is a mistake in the setting, not
# a missing display, even when a display is there to be found.
unknown_platform() {
    says_only 'BMI cannot start: Qt has no platform plugin named "nosuch"; set QT_QPA_PLATFORM to xcb or wayland, or leave it unset.' \
        DISPLAY=:987 'QT_QPA_PLATFORM=nosuch;xcb'
}

# With fontconfig shown only a Latin typeface, the program says once which
# package would mend it, and still runs: its greeting comes and its exit
# button ends it.
no_chinese_font() {
    local conf=$E2E_TMP/latin-only.conf win
    cat >"$conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$E2E_TMP/fontconfig-cache</cachedir>
</fontconfig>
CONF
    FONTCONFIG_FILE=$conf "$APP" >"$E2E_TMP/app.log" 2>&1 7>&- 8<&- &
    APP_PID=$!
    win=$(greet) || { cat "$E2E_TMP/app.log"; return 1; }
    shot no-chinese-font
    click_at "$win" 490 733
    expect_exit 0 || return 1
    local told
    told=$(grep -c "fonts-arphic-uming" "$E2E_TMP/app.log")
    [ "$told" -eq 1 ] || { echo "the missing font was named $told times:"; cat "$E2E_TMP/app.log"; return 1; }
}

# Started under nohup, the program outlives the terminal that started it:
# SIGHUP leaves it running, and SIGTERM still ends it cleanly.
nohup_keeps_it_running() {
    local win
    env --ignore-signal=HUP "$APP" >"$E2E_TMP/app.log" 2>&1 7>&- 8<&- &
    APP_PID=$!
    win=$(greet) || return 1
    kill -HUP "$APP_PID"
    settle >/dev/null
    kill -0 "$APP_PID" 2>/dev/null || { echo "SIGHUP ended a program started under nohup"; return 1; }
    kill -TERM "$APP_PID"
    expect_exit 0
}

check "without a display it says it needs a graphical desktop and ends with status 1" no_display
check "with an unreachable display it says the same" unreachable_display
check "on the framebuffer platform without a framebuffer it says the same" no_framebuffer
check "with a platform name Qt does not know it names it instead" unknown_platform
start_desktop || exit 1
trap stop_desktop EXIT
check "without a Chinese font it names the package to install and still runs" no_chinese_font
check "started under nohup it outlives SIGHUP and still ends on SIGTERM" nohup_keeps_it_running

report_time
echo "$failures failed"
[ "$failures" -eq 0 ]
