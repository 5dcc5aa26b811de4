#!/usr/bin/env bash
# Pictures of the download manager's windows from the staged build.
#   tools/download-screenshot.sh [out folder]
# Writes download-dialog.png (the save-location dialog) and download-panel.png
# (the download panel over a task in every state) and download-menu.png (its
# task menu open with the play-list panel; needs Xvfb or a display). Runs under Xvfb
# when there is no display, else offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
mkdir -p "$out"
shot="$build/tools/harmovo-downloadshot"
cmake --build "$build" --target harmovo-downloadshot harmovo-fetchframe1 harmovo-artwork-pictures >/dev/null

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

run() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$shot" "$@"
    else
        QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$shot" "$@"
    fi
}
contents="$(cd "$build/stage/Contents" && pwd)"
run --contents "$contents" --dialog --out "$out/download-dialog.png"
run --contents "$contents" --panel --out "$out/download-panel.png"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    run --contents "$contents" --panel --menu --out "$out/download-menu.png"
fi
ls -1 "$out"/download-*.png
