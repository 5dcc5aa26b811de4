#!/usr/bin/env bash
# Pictures of the second skin set from the staged build, for looking at it:
# the full-size face DivirEvozov2 (idle, playing, muted, at the host's
# default and a wider width) and the compact faces QuzoMiniModule
# (BaseToolBar) and QuzoMiniFirst (CompactSkinA), with the title, the lyrics,
# the volume pop-up and (BaseToolBar) widened by its corner.
#   tools/skin2-screenshot.sh [out folder]
# Runs under Xvfb when there is no display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"

. tools/screenshot-env.sh
build_first  # the tools, the plug-ins and their pictures
run() { shoot "$@"; }
contents="$build/stage/Contents"
face=(run "$build/tools/harmovo-skinshot" --contents "$contents" --class DivirEvozov2 --background "#2e3136")
for state in idle playing muted; do
    "${face[@]}" --state "$state" --scale 2 --out "$out/DivirEvozov2-$state@2x.png"
done
"${face[@]}" --state playing --width 420 --out "$out/DivirEvozov2-wide.png"

for class in QuzoMiniModule QuzoMiniFirst; do
    bar=(run "$build/tools/harmovo-compactshot" --contents "$contents" --class "$class")
    "${bar[@]}" --out "$out/$class-title.png"
    "${bar[@]}" --lyrics --out "$out/$class-lyrics.png"
    "${bar[@]}" --lyrics --popup --out "$out/$class-popup.png"
done
run "$build/tools/harmovo-compactshot" --contents "$contents" --class QuzoMiniModule --width 600 --lyrics \
    --out "$out/QuzoMiniModule-wide.png"
ls -1 "$out"/DivirEvozov2-*.png "$out"/QuzoMini*.png
