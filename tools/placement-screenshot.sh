#!/usr/bin/env bash
# Pictures of the whole 1280 x 800 screen under Xvfb with the player near
# each screen edge, for looking at where windows and menus open:
#   tools/placement-screenshot.sh [out folder]
# For each stored player place (left, right, bottom, top left corner) the
# staged program starts with the sample songs, then writes
# placement-<place>-windows.png (the settings window and the lyrics panel
# opened beside it), placement-<place>-add-menu.png (a right-click on the
# empty part of the local list: the add menu) and
# placement-<place>-song-menu.png (a right-click on the first song, the
# pointer on "在苇音曲库中搜索": the song menu with its search panel) to
# build/screenshots/ (or the folder given). Drives the program through its
# test hooks (HARMOVO_TEST_COMMANDS).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m "${HARMOVO_BUILD_DIR:-build}")"
out="$(realpath -m "${1:-$build/screenshots}")"
mkdir -p "$out"
. tools/program-hooks.sh
build_then_xvfb "$out"

work="$(mktemp -d "$out/.work.XXXXXX")"
sample="$work/sample"
tools/sample-content.sh "$sample"
player=""
cleanup() {
    exec 3>&- 2>/dev/null || true
    [ -n "$player" ] && kill "$player" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

screen() {
    ffmpeg -loglevel error -y -f x11grab -video_size 1280x800 -draw_mouse 1 -i "$DISPLAY+0,0" -frames:v 1 "$1"
    echo "$1"
}

for entry in "left 20 150" "right 960 120" "bottom 300 250" "corner 0 0"; do
    read -r place px py <<<"$entry"
    home="$work/home-$place"
    mkdir -p "$home/.config/NVTC" "$home/.local/share" "$home/Music" "$home/runtime"
    chmod 700 "$home/runtime"
    echo 'XDG_MUSIC_DIR="$HOME/Music"' >"$home/.config/user-dirs.dirs"
    printf '[BE_MAIN]\nXeluPlayerMainWindow\\POS=@Point(%s %s)\n\n[MusicPlayerSettingBe]\nMINIPORT=YES\n' "$px" "$py" \
        >"$home/.config/NVTC/QtVantor.conf"
    rm -f "$work/commands" "$work/report"
    mkfifo "$work/commands"
    : >"$work/report"
    start_player "$home"
    wait_for "ready"
    sleep 1

    ask "SlotSetting"
    ask "LyricsBE::SlotOpenOrCloseLabelLyrics:true"
    sleep 1
    screen "$out/placement-$place-windows.png"
    from="$(lines)"
    echo windows >&3
    wait_for "done windows" "$from"
    tail -n +"$((from + 1))" "$work/report" | grep "harmovo-test: window "
    ask "click SettingsWindow/closeButton"
    ask "LyricsBE::SlotOpenOrCloseLabelLyrics:false"

    # The empty part of the local list, below its four songs.
    open_add_menu
    sleep 0.3
    screen "$out/placement-$place-add-menu.png"
    xdotool key Escape; sleep 0.2

    read -r ax ay < <(song_menu_rows "$sx" "$sy" rmsearch)
    for step in 8 6 4 2 0; do xdotool mousemove $((ax - step * 6)) $((ay - step * 4)); sleep 0.05; done
    sleep 0.5
    screen "$out/placement-$place-song-menu.png"
    xdotool key Escape; sleep 0.2

    echo "SlotDeskTrayOption:351" >&3
    wait "$player" || true
    player=""
    exec 3>&-
done
