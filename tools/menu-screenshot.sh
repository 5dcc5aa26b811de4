#!/usr/bin/env bash
# A picture of sample menu panels skinned from the staged build, for looking
# at them: check mark, arrow, shortcuts, separators, a hovered row and a
# scrolling panel.
#   tools/menu-screenshot.sh [out folder]
# Runs under Xvfb when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
mkdir -p "$out"
shot="$build/tools/harmovo-menushot"
[ -x "$shot" ] || cmake --build "$build" --target harmovo-menushot
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$shot" --contents "$build/stage/Contents" --out "$out/menu-panels.png"
else
    "$shot" --contents "$build/stage/Contents" --out "$out/menu-panels.png"
fi
ls -1 "$out/menu-panels.png"
