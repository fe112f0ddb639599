#!/usr/bin/env bash
# `BMI --assess` run as a school nurse runs it, with no display and no Qt
# platform named: a class whose lines hold every kind of value and fault,
# assessed into the output expected line for line, exit status 1 with each
# unreadable line named on standard error, and no output and status 1 for a
# file that cannot be assessed.
#
#   assess.sh path/to/BMI
set -euo pipefail
bmi=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bmi" --assess "$@"; }

status=0
run "$here/class.csv" "$work/out.csv" 2>"$work/err.txt" || status=$?
[[ $status == 1 ]] || { echo "expected exit status 1 for a class with unreadable lines, got $status"; exit 1; }
diff -u "$here/class-assessed.csv" "$work/out.csv" || { echo "the output differs from class-assessed.csv"; exit 1; }
printf '%s\n' '第 6 行：體重「⁨abc⁩」不是數字（公斤，用半形數字）' '第 7 行：日期「⁨2016-11-01⁩」在出生日期之前' \
    '第 10 行：性別「⁨X⁩」不是男／女、M／F 或 1／2' >"$work/err-expected.txt"
diff -u "$work/err-expected.txt" "$work/err.txt" || { echo "standard error does not name the unreadable lines"; exit 1; }

# The readable lines alone: status 0, and nothing said.
head -n 5 "$here/class.csv" >"$work/readable.csv"
run "$work/readable.csv" "$work/readable-out.csv" 2>"$work/err.txt" || { echo "expected exit status 0"; exit 1; }
[[ ! -s $work/err.txt ]] || { echo "standard error is not empty:"; cat "$work/err.txt"; exit 1; }
[[ $(wc -l <"$work/readable-out.csv") == 5 ]] || { echo "expected 5 lines of output"; exit 1; }

# A file without the columns: status 1, the reason said, nothing written.
printf '身高,體重\r\n130,28\r\n' >"$work/refused.csv"
status=0
run "$work/refused.csv" "$work/refused-out.csv" 2>"$work/err.txt" || status=$?
[[ $status == 1 ]] || { echo "expected exit status 1 for a file without the columns, got $status"; exit 1; }
grep -q '缺少「性別」欄' "$work/err.txt" || { echo "the refusal is not said:"; cat "$work/err.txt"; exit 1; }
[[ ! -e $work/refused-out.csv ]] || { echo "a refused file's output was written"; exit 1; }
echo "assessed without a display: $(($(wc -l <"$here/class.csv") - 1)) lines"
