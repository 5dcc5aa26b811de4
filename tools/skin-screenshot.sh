#!/usr/bin/env bash
# Pictures of a skin from the staged build, for looking at it.
#   tools/skin-screenshot.sh [out folder] [class name]
# Writes <class>-idle.png, <class>-playing.png, <class>-muted.png,
# <class>-lifted.png, <class>-long-title.png (a long title at the end of its
# scroll) and a
# 2x picture. Runs under Xvfb when there is no display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
class="${2:-QuzoPlayerUi}"
shot="$build/tools/harmovo-skinshot"

. tools/screenshot-env.sh
build_first  # the tool, the plug-ins and their pictures
shoot_screen=1024x768
run() { shoot "$shot" "$@"; }
for state in idle playing muted lifted long-title; do
    run --contents "$build/stage/Contents" --class "$class" --state "$state" --out "$out/$class-$state.png"
done
run --contents "$build/stage/Contents" --class "$class" --state playing --scale 2 --out "$out/$class-playing@2x.png"
ls -1 "$out"/"$class"-*.png
