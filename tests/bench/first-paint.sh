#!/usr/bin/env bash
# The listener of scripts/bench under Xvfb and openbox: it reports the map
# and first paint of each window asked for, with the program's memory then,
# a first paint as late as the program draws it, and a window that never
# comes as missing.
# Usage: first-paint.sh path/to/first_paint path/to/startup_qt path/to/held_first_paint
set -u
FIRST_PAINT=$1
TWIN=$2
HELD=$3
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh"
export QT_QPA_PLATFORM=xcb

# Sets MAPPED, PAINTED and MEMORY from the line of title $1 in the
# listener's output $2.
times_of() {
    local line
    line=$(awk -F '\t' -v t="$1" '$1 == t' <<<"$2")
    MAPPED=$(cut -f 2 <<<"$line")
    PAINTED=$(cut -f 3 <<<"$line")
    MEMORY=$(cut -f 4 <<<"$line")
}

# True when $1 <= $2 (numbers in milliseconds).
not_after() {
    awk -v a="$1" -v b="$2" 'BEGIN {exit !(a + 0 <= b + 0)}'
}

window_and_greeting_both_reported() {
    local out title
    out=$("$FIRST_PAINT" Form1 Bmi -- "$TWIN" --greeting) || { echo "exit status $?: $out"; return 1; }
    for title in Form1 Bmi; do
        times_of "$title" "$out"
        [[ $MAPPED =~ ^[0-9]+\.[0-9]+$ && $PAINTED =~ ^[0-9]+\.[0-9]+$ ]] || { echo "$title: $out"; return 1; }
        not_after "$MAPPED" "$PAINTED" || { echo "$title painted before it was mapped: $out"; return 1; }
        # A Qt program holds some megabytes once it shows a window.
        [[ $MEMORY =~ ^[0-9]+$ ]] && [ "$MEMORY" -gt 1000 ] || { echo "$title's memory: $out"; return 1; }
    done
    # The greeting comes once the window is activated, so after its map.
    times_of Form1 "$out"
    local window_mapped=$MAPPED
    times_of Bmi "$out"
    not_after "$window_mapped" "$MAPPED" || { echo "the greeting was mapped before the window: $out"; return 1; }
}

# The server draws nothing into a Qt window at its map, so the first damage
# is the program's own paint, here held back by half a second.
first_paint_is_the_programs_own() {
    local out
    out=$("$FIRST_PAINT" Held -- "$HELD") || { echo "exit status $?: $out"; return 1; }
    times_of Held "$out"
    not_after $((${MAPPED%.*} + 450)) "$PAINTED" || { echo "painted too soon after its map: $out"; return 1; }
}

window_that_never_comes_is_missing() {
    local out status
    out=$("$FIRST_PAINT" --timeout 3 Form1 Nowhere -- "$TWIN" --greeting)
    status=$?
    [ "$status" -eq 1 ] || { echo "exit status $status, expected 1: $out"; return 1; }
    [ "$(awk -F '\t' '$1 == "Nowhere"' <<<"$out")" = "$(printf 'Nowhere\t-\t-\t-')" ] || { echo "$out"; return 1; }
}

start_desktop || exit 1
trap stop_desktop EXIT
check "the window and the greeting are both reported" window_and_greeting_both_reported
check "the first paint is the program's own" first_paint_is_the_programs_own
check "a window that never comes is reported missing" window_that_never_comes_is_missing
echo "$failures failed"
[ "$failures" -eq 0 ]
