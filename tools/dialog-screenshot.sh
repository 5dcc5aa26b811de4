#!/usr/bin/env bash
# Pictures of the program's dialogs from the staged build, for looking at
# them: tools/dialog-screenshot.sh [out folder]. Runs under Xvfb when there
# is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
shot="$build/tools/harmovo-dialogshot"

. tools/screenshot-env.sh
build_first --target harmovo-dialogshot harmovo-artwork-pictures
shoot_screen=1024x768
run() { shoot "$shot" "$@"; }
for window in offer progress uptodate; do
    run --contents "$build/stage/Contents" --window "$window" --out "$out/update-$window.png"
done
for window in lyricpane desklrc colour-pottery colour-deepgray close merge delete addurl-pottery addurl-deepgray loginprompt login-empty login-filled login-dropdown about card-short card-title card-album card-both flip-10 flip-50 flip-90; do
    run --contents "$build/stage/Contents" --window "$window" --out "$out/$window.png"
done
ls -1 "$out"/update-*.png "$out"/lyricpane.png "$out"/desklrc.png "$out"/colour-*.png "$out"/close.png "$out"/merge.png "$out"/delete.png "$out"/addurl-*.png "$out"/loginprompt.png "$out"/login-empty.png "$out"/login-filled.png "$out"/login-dropdown.png "$out"/about.png "$out"/card-*.png "$out"/flip-*.png
