#!/usr/bin/env bash
# Pictures of a skin from the staged build, for looking at it.
#   tools/skin-screenshot.sh [class name] [out folder]
# Writes <class>-idle.png, <class>-playing.png, <class>-muted.png and a
# 2x picture. Runs under Xvfb when there is no display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
class="${1:-QuzoPlayerUi}"
out="${2:-$build/screenshots}"
mkdir -p "$out"
shot="$build/tools/harmovo-skinshot"
cmake --build "$build" -j8 >/dev/null  # the tool, the plug-ins and their pictures

run() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$shot" "$@"
    else
        QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$shot" "$@"
    fi
}
for state in idle playing muted lifted; do
    run --contents "$build/stage/Contents" --class "$class" --state "$state" --out "$out/$class-$state.png"
done
run --contents "$build/stage/Contents" --class "$class" --state playing --scale 2 --out "$out/$class-playing@2x.png"
ls -1 "$out"/"$class"-*.png
