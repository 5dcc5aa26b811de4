#!/usr/bin/env bash
# Pictures of the desktop lyrics from the staged build, for looking at them.
#   tools/desklyrics-screenshot.sh [out folder]
# Writes desklyrics-toolbar.png (white chosen, sound, paused),
# desklyrics-toolbar-red-muted.png and its twice-scaled form
# desklyrics-toolbar-red-muted@2x.png; the in-window toolbar in both skin
# folders, wide and narrow (desklyrics-inwindow-<skin>-<wide|narrow>.png,
# the volume bar opened); the window in one and two lines, idle and hovered
# (desklyrics-window-<1|2>-<idle|hover>.png). Runs under Xvfb when there is no
# display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
shot="$build/tools/harmovo-desklyricsshot"

. tools/screenshot-env.sh
build_first --target harmovo-desklyricsshot
run() { shoot "$shot" "$@"; }
contents="$build/stage/Contents"
run --contents "$contents" --toolbar --out "$out/desklyrics-toolbar.png"
run --contents "$contents" --toolbar --colour 2 --muted --playing --out "$out/desklyrics-toolbar-red-muted.png"
QT_SCALE_FACTOR=2 run --contents "$contents" --toolbar --colour 2 --muted --playing \
    --out "$out/desklyrics-toolbar-red-muted@2x.png"
for skin in pottery deepgray; do
    run --contents "$contents" --inwindow --skin "$skin" --volume --out "$out/desklyrics-inwindow-$skin-wide.png"
    run --contents "$contents" --inwindow --skin "$skin" --width 142 --volume --muted \
        --out "$out/desklyrics-inwindow-$skin-narrow.png"
done
for lines in 1 2; do
    two=()
    [ "$lines" = 2 ] && two=(--two-lines)
    run --contents "$contents" --window "${two[@]}" --out "$out/desklyrics-window-$lines-idle.png"
    run --contents "$contents" --window "${two[@]}" --hover --out "$out/desklyrics-window-$lines-hover.png"
done
ls -1 "$out"/desklyrics-*.png
