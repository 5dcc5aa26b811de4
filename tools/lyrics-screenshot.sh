#!/usr/bin/env bash
# Pictures of the lyric windows from the build, for looking at them.
#   tools/lyrics-screenshot.sh [out folder]
# Writes lyrics-panel.png, the lyrics panel in the middle of a song (the
# sung line large and partly wiped), and desk-<1|2>line-scheme<1-5>.png, the
# desktop lyrics in the middle of a sentence, on one and on two lines, in
# each colour scheme. Runs under
# Xvfb when there is no display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
shot="$build/tools/harmovo-lyricsshot"

. tools/screenshot-env.sh
build_first --target harmovo-lyricsshot
run() { shoot "$shot" "$@"; }
run --panel --contents "$build/stage/Contents" --out "$out/lyrics-panel.png"
for lines in 1 2; do
    for scheme in 1 2 3 4 5; do
        run --desk --scheme "$scheme" --lines "$lines" --out "$out/desk-${lines}line-scheme$scheme.png"
    done
done
ls -1 "$out"/lyrics-panel.png "$out"/desk-*.png
