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
shot="$build/tools/harmovo-menushot"

. tools/screenshot-env.sh
build_first --target harmovo-menushot
run() { shoot "$shot" --contents "$build/stage/Contents" "$@"; }
run --out "$out/menu-panels.png"
run --toolbars --out "$out/list-toolbars.png"
ls -1 "$out/menu-panels.png" "$out/list-toolbars.png"
