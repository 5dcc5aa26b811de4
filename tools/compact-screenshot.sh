#!/usr/bin/env bash
# Pictures of the compact skin from the staged build, for looking at it.
#   tools/compact-screenshot.sh [out folder] [class name]
# Writes <class>-small.png (350 wide, title), <class>-small-lyrics.png,
# <class>-small-list.png (with the play list below) and <class>-big.png
# (widened past 999 px). Runs under Xvfb when there is no display, else
# offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
class="${2:-CompactSkinB}"
shot="$build/tools/harmovo-compactshot"

. tools/screenshot-env.sh
build_first --target harmovo-compactshot
run() { shoot "$shot" "$@"; }
contents="$build/stage/Contents"
run --contents "$contents" --class "$class" --out "$out/$class-small.png"
run --contents "$contents" --class "$class" --lyrics --out "$out/$class-small-lyrics.png"
run --contents "$contents" --class "$class" --list --out "$out/$class-small-list.png"
run --contents "$contents" --class "$class" --width 1100 --lyrics --list --out "$out/$class-big.png"
ls -1 "$out"/"$class"-*.png
