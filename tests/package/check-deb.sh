#!/usr/bin/env bash
# Unpacks the Debian package that build-deb.sh made into a scratch folder
# and checks what it holds and what it depends on.
# Usage: check-deb.sh PACKAGE_DIR
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$(ls "$1"/*.deb)
echo "checking $(basename "$deb")"

failures=0
expect() {
    if eval "$2"; then echo "PASS: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

dpkg-deb -x "$deb" "$scratch/root"
control=$(dpkg-deb -f "$deb")
id=tw.bmicalculator.BMI
expect "the program is in /usr/bin" "[ -x '$scratch/root/usr/bin/BMI' ]"
expect "the desktop entry is installed" "[ -f '$scratch/root/usr/share/applications/$id.desktop' ]"
expect "the AppStream file is installed" "[ -f '$scratch/root/usr/share/metainfo/$id.metainfo.xml' ]"
expect "the scalable icon is installed" "[ -f '$scratch/root/usr/share/icons/hicolor/scalable/apps/$id.svg' ]"
for size in 16 32 48 64 128 256; do
    expect "the ${size}px icon is installed" \
        "[ \"\$(identify -format %wx%h '$scratch/root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png')\" = ${size}x${size} ]"
done
expect "Qt's widget library is a dependency found from the binary" "grep -q '^Depends:.*libqt6widgets6' <<<\"\$control\""
# The program links SQLite once its windows keep records; from then on the
# library must be among the dependencies found from the binary.
expect "SQLite's library, which holds the records, is a dependency when the program links it" \
    "! readelf -d '$scratch/root/usr/bin/BMI' | grep -q 'NEEDED.*libsqlite3' || grep -q '^Depends:.*libsqlite3-0' <<<\"\$control\""
expect "the Traditional Chinese fonts are dependencies" \
    "grep -q '^Depends:.*fonts-arphic-ukai' <<<\"\$control\" && grep -q '^Depends:.*fonts-arphic-uming' <<<\"\$control\""
expect "the package holds nothing outside /usr" "[ \"\$(ls '$scratch/root')\" = usr ]"
expect "the desktop entry in the package is valid" "desktop-file-validate '$scratch/root/usr/share/applications/$id.desktop'"
# A RUNPATH such as \$ORIGIN/../lib would let a library placed beside /usr
# shadow the system's; the build tree's own paths would be worse.
expect "the installed program carries no RUNPATH or RPATH" \
    "! readelf -d '$scratch/root/usr/bin/BMI' | grep -qE '\\((RUNPATH|RPATH)\\)'"
expect "the manual page is installed compressed and reads without warnings" \
    "[ -z \"\$(man --warnings -E UTF-8 -l -Tutf8 -Z '$scratch/root/usr/share/man/man1/BMI.1.gz' 2>&1 >/dev/null)\" ]"
doc=$scratch/root/usr/share/doc/bmi-calculator
expect "the copyright file is machine-readable and names the MIT licence" \
    "head -n 1 '$doc/copyright' | grep -q copyright-format/1.0 && grep -qx 'License: MIT' '$doc/copyright'"
# The terms are compared word for word, as the copyright file folds them
# into continuation lines of its last stanza.
licence_terms_match() {
    diff <(tail -n +5 "$source/LICENSE" | tr -s ' \n' '  ') \
        <(awk '/^License: MIT$/ {start = NR} {line[NR] = $0} END {for (i = start + 1; i <= NR; i++) print line[i]}' \
            "$doc/copyright" | sed 's/^ \.$//; s/^ //' | tr -s ' \n' '  ')
}
expect "the copyright file carries the terms of LICENSE word for word" licence_terms_match
expect "the Debian changelog is installed, compressed, for this version" \
    "zcat '$doc/changelog.Debian.gz' | head -n 1 | grep -qF \"(\$(dpkg-deb -f '$deb' Version))\""
metainfo=$scratch/root/usr/share/metainfo/$id.metainfo.xml
expect "the AppStream file names the MIT licence and a developer" \
    "grep -q '<project_license>MIT</project_license>' '$metainfo' && grep -q '<developer_name>' '$metainfo'"
expect "the AppStream file points at no placeholder address" "! grep -qE 'example\\.(org|com|net)' '$metainfo'"

echo "$failures failed"
[ "$failures" -eq 0 ]
