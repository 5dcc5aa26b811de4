#!/usr/bin/env bash
# Pictures of the download manager's windows from the staged build.
#   tools/download-screenshot.sh [out folder]
# Writes download-dialog.png (the save-location dialog) and download-panel.png
# (the download panel over a task in every state) and download-menu.png (its
# task menu open with the play-list panel; needs Xvfb or a display). Runs under Xvfb
# when there is no display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
shot="$build/tools/harmovo-downloadshot"

. tools/screenshot-env.sh
build_first --target harmovo-downloadshot harmovo-fetchframe1 harmovo-artwork-pictures
run() { shoot "$shot" "$@"; }
contents="$(cd "$build/stage/Contents" && pwd)"
run --contents "$contents" --dialog --out "$out/download-dialog.png"
run --contents "$contents" --panel --out "$out/download-panel.png"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    run --contents "$contents" --panel --menu --out "$out/download-menu.png"
fi
ls -1 "$out"/download-*.png
