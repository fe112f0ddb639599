#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, unpacks it into
# a scratch folder and checks what it holds and what it depends on.
# Usage: check-deb.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
echo "built $(basename "$deb")"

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
expect "the Traditional Chinese fonts are dependencies" \
    "grep -q '^Depends:.*fonts-arphic-ukai' <<<\"\$control\" && grep -q '^Depends:.*fonts-arphic-uming' <<<\"\$control\""
expect "the package holds nothing outside /usr" "[ \"\$(ls '$scratch/root')\" = usr ]"
expect "the desktop entry in the package is valid" "desktop-file-validate '$scratch/root/usr/share/applications/$id.desktop'"

echo "$failures failed"
[ "$failures" -eq 0 ]
