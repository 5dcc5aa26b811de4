#!/usr/bin/env bash
# Pictures of every page of the settings window from the staged build, for
# looking at them: tools/settings-screenshot.sh [out folder]. Writes
# settings-<page>.png. Runs under Xvfb when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
out="${1:-$build/screenshots}"
shot="$build/tools/harmovo-settingsshot"

. tools/screenshot-env.sh
build_first --target harmovo-settingsshot
# The pages read and write the store and the music folder of a scratch home.
export HOME="$scratch/home" XDG_MUSIC_DIR="$scratch/home/Music"
mkdir -p "$HOME/Music"
for page in general update hotkeys system desklyrics lyricpanel folder; do
    shoot "$shot" --contents "$(realpath "$build")/stage/Contents" --page "$page" --out "$out/settings-$page.png"
done
ls -1 "$out"/settings-*.png
