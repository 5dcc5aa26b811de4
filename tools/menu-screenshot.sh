#!/usr/bin/env bash
# A picture of sample menu panels skinned from the staged build, for looking
# at them: check mark, arrow, shortcuts, separators, a hovered row and a
# scrolling panel; and the three list tool bars with the Add drop-down open
# and the add-URL dialog.
#   tools/menu-screenshot.sh [out folder]
# Runs under Xvfb when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
mkdir -p "$out"
shot="$build/tools/harmovo-menushot"
[ -x "$shot" ] || cmake --build "$build" --target harmovo-menushot
run() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$shot" --contents "$build/stage/Contents" "$@"
    else
        "$shot" --contents "$build/stage/Contents" "$@"
    fi
}
run --out "$out/menu-panels.png"
run --toolbars --out "$out/list-toolbars.png"
ls -1 "$out/menu-panels.png" "$out/list-toolbars.png"
