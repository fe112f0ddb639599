#!/usr/bin/env bash
# The real program where something it needs is missing: no display to show
# its windows on, and no font for Traditional Chinese.
# Usage: environments.sh path/to/BMI [folder for screenshots]
set -u
APP=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"

SENTENCE="BMI needs a graphical desktop: check that DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) names a running one."

# Runs the program with no usable display and checks that it ends at once
# with status 1, having said only the one sentence: no core dump, no Qt
# advice about reinstalling.
says_it_needs_a_desktop() {
    local out status
    out=$(mktemp)
    timeout 20 env -u WAYLAND_DISPLAY "$@" QT_QPA_PLATFORM= "$APP" >"$out" 2>&1
    status=$?
    local said
    said=$(cat "$out")
    rm -f "$out"
    [ "$status" -eq 1 ] || { echo "exit status $status, expected 1; it said: $said"; return 1; }
    [ "$said" = "$SENTENCE" ] || { echo "it said: $said"; return 1; }
}

no_display() {
    says_it_needs_a_desktop -u DISPLAY
}

# A display that names no running server.
unreachable_display() {
    says_it_needs_a_desktop DISPLAY=:987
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
    FONTCONFIG_FILE=$conf "$APP" >"$E2E_TMP/app.log" 2>&1 &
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
    env --ignore-signal=HUP "$APP" >"$E2E_TMP/app.log" 2>&1 &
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
start_desktop || exit 1
trap stop_desktop EXIT
check "without a Chinese font it names the package to install and still runs" no_chinese_font
check "started under nohup it outlives SIGHUP and still ends on SIGTERM" nohup_keeps_it_running

echo "$failures failed"
[ "$failures" -eq 0 ]
