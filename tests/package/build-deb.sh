#!/usr/bin/env bash
# Builds the Debian package from a configured build folder into OUT_DIR,
# once for both checks of it (check-deb.sh and lintian.sh), which read it
# from there. Usage: build-deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
echo "built $(basename "$(ls "$out"/*.deb)")"
