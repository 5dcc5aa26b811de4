#!/usr/bin/env bash
# Pictures of the service's pages inside the program, served by the local
# service, for looking at them:
#   tools/web-screenshot.sh [out folder]
# Writes mv-window.png (the music-video window opened from a search page)
# and mv-window-page.png (that search page), under Xvfb when there is no
# display; and start-page.png (the portal's start page in the program's
# view, its embedded clip playing), drawn offscreen; and downloads-tab.png
# (the portal's downloads tab with a finished and a running download).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
mkdir -p "$out"
shot="$build/testbundle/Contents/bin/harmovo-webshot"
[ -x "$shot" ] || cmake --build "$build" --target harmovo-webshot
export HARMOVO_INSTALLATION="$PWD/tests/fixtures/installation.ini" HARMOVO_STAGE_DIR="$PWD/$build/stage/Contents"

run() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$shot" "$@"
    else
        QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$shot" "$@"
    fi
}
run --mv "$out/mv-window.png"
clip="$build/screenshots/clip.mp3"
[ -f "$clip" ] || ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=20" -b:a 128k "$clip"
QT_QPA_PLATFORM=offscreen HARMOVO_AUDIO_OUTPUT=null "$shot" --start "$out/start-page.png" "$PWD/$clip"
run --downloads "$out/downloads-tab.png"
ls -1 "$out"/mv-window*.png "$out"/start-page.png "$out"/downloads-tab.png
