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
shot="$build/testbundle/Contents/bin/harmovo-webshot"

. tools/screenshot-env.sh
build_first --target harmovo-webshot
export HARMOVO_INSTALLATION="$PWD/tests/fixtures/installation.ini" HARMOVO_STAGE_DIR="$(realpath -m "$build")/stage/Contents"
run() { shoot "$shot" "$@"; }
run --mv "$out/mv-window.png"
clip="$(realpath "$scratch")/clip.mp3"
ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=20" -b:a 128k "$clip"
QT_QPA_PLATFORM=offscreen HARMOVO_AUDIO_OUTPUT=null "$shot" --start "$out/start-page.png" "$clip"
run --downloads "$out/downloads-tab.png"
ls -1 "$out"/mv-window*.png "$out"/start-page.png "$out"/downloads-tab.png
