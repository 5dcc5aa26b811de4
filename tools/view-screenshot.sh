#!/usr/bin/env bash
# Pictures of the playlist views from the staged build, for looking at them.
#   tools/view-screenshot.sh [out folder]
# Writes row-compact.png, row-playing.png, row-playing-free.png, table.png,
# table-card.png (the song card beside the table), login-prompt.png,
# no-song-prompt.png, login-warning.png, list-names.png (the favourite
# list names with their menu open) and new-list.png (the table-widget list
# with a playing, a paused and an unplayable row). Runs
# under Xvfb when there is no display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
shot="$build/tools/harmovo-viewshot"

. tools/screenshot-env.sh
build_first --target harmovo-viewshot harmovo-artwork-pictures
shoot_screen=1024x768
run() { shoot "$shot" "$@"; }
views=(row-compact row-playing row-playing-free table table-card login-prompt no-song-prompt login-warning list-names new-list)
for view in "${views[@]}"; do
    run --contents "$build/stage/Contents" --view "$view" --out "$out/$view.png"
done
