#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the package that build-deb.sh
# made: any error or warning fails. Informational and pedantic notes are
# shown but pass; those expected today are listed below with the reason
# each stays. Usage: lintian.sh PACKAGE_DIR
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$(ls "$1"/*.deb)
echo "built $(basename "$deb")"

# Notes that pass, and why they stay:
#   binary-has-unneeded-section   CPack strips the program of its symbols
#                                 but keeps the compiler's .comment note.
#   hardening-no-bindnow          The project's build flags are CMake's own,
#   hardening-no-fortify-functions not Debian's dpkg-buildflags, which would
#                                 add -z now and _FORTIFY_SOURCE.
explained='binary-has-unneeded-section|hardening-no-bindnow|hardening-no-fortify-functions'

# lintian warns when it runs as root, as it does in a container; that line
# says nothing about the package.
status=0
lintian --display-info --display-experimental --pedantic --tag-display-limit 0 --fail-on error,warning "$deb" \
    >"$scratch/lintian.log" 2>"$scratch/lintian.err" || status=$?
grep -v 'running with root privileges' "$scratch/lintian.err" || true
cat "$scratch/lintian.log"
# The package's own overrides, with the reasons it gives for them.
lintian --show-overrides "$deb" 2>/dev/null | grep -E '^(N|O):' || true

failures=0
if [ "$status" -ne 0 ]; then
    echo "FAIL: lintian ended with status $status"
    failures=$((failures + 1))
fi
if grep -qE '^[EW]: ' "$scratch/lintian.log"; then
    echo "FAIL: lintian reports errors or warnings:"
    grep -E '^[EW]: ' "$scratch/lintian.log"
    failures=$((failures + 1))
fi
unexplained=$(grep -E '^[IPX]: ' "$scratch/lintian.log" | grep -vE ": ($explained)( |$)" || true)
[ -z "$unexplained" ] || printf 'note: not explained in this script (passes, but say why it stays):\n%s\n' "$unexplained"

[ "$failures" -eq 0 ] && echo "PASS: lintian reports no error and no warning"
[ "$failures" -eq 0 ]
