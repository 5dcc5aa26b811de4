#!/usr/bin/env bash
# Pictures of the playlist views from the staged build, for looking at them.
#   tools/view-screenshot.sh [out folder]
# Writes row-compact.png, row-playing.png, row-playing-free.png, table.png,
# table-card.png (the song card beside the table), login-prompt.png,
# no-song-prompt.png, login-warning.png and new-list.png (the table-widget
# list with a playing, a paused and an unplayable row). Runs
# under Xvfb when there is no display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
mkdir -p "$out"
shot="$build/tools/harmovo-viewshot"
cmake --build "$build" -j4 --target harmovo-viewshot harmovo-artwork-pictures >/dev/null

run() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$shot" "$@"
    else
        QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$shot" "$@"
    fi
}
views=(row-compact row-playing row-playing-free table table-card login-prompt no-song-prompt login-warning new-list)
for view in "${views[@]}"; do
    run --contents "$build/stage/Contents" --view "$view" --out "$out/$view.png"
done
