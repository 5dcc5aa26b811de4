#!/usr/bin/env bash
# Pictures of the favourite lists and of windows opened over other windows,
# in the running program under Xvfb:
#   tools/favourites-screenshot.sh [out folder]
# Starts the local service with the sample content and the staged program in
# a private home, as program-screenshot.sh does, and logs in as the
# service's account demo/demo through the login dialog. Then writes
# favourites-add-to.png (the first right-click on a local song after logging
# in, the pointer on "添加到": the play list greyed, "我最爱听", a new list),
# favourites-download.png (the answer to "下载列表" after "上传列表", both
# chosen in the menu of the table's empty part), desktop-lyrics-settings.png
# (the settings window opened by the desktop lyrics' settings button, after
# "应用" made the lyrics anew) and mv-window.png (a music video opened from
# the portal page, over the player) to build/screenshots/ (or the folder
# given), and prints the texts of the boxes the upload and the download
# showed. Drives the program through its test hooks (HARMOVO_TEST_COMMANDS).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m "${HARMOVO_BUILD_DIR:-build}")"
out="$(realpath -m "${1:-$build/screenshots}")"
mkdir -p "$out"
. tools/program-hooks.sh
build_then_xvfb "$out"

start_service "$out"

home="$work/home"
mkdir -p "$home/.config" "$home/.local/share" "$home/Music" "$home/runtime"
chmod 700 "$home/runtime"
echo 'XDG_MUSIC_DIR="$HOME/Music"' >"$home/.config/user-dirs.dirs"
# The login dialog and the boxes stay until they are answered here.
export HARMOVO_TEST_KEEP=LoginUI,QMessageBox
start_player "$home"

screen() {
    ffmpeg -loglevel error -y -f x11grab -video_size 1280x800 -draw_mouse 1 -i "$DISPLAY" -frames:v 1 "$1"
    echo "$1"
}

# Moves the pointer onto $1,$2 from 30 px to its left in steps, as a hand
# would, so that the row under it opens its panel.
glide() {
    local step
    for step in 30 20 10 0; do xdotool mousemove $(($1 - step)) "$2"; sleep 0.05; done
    sleep 0.4
}

# The point of the shown menu row $1 ("<panel> <row>").
menu_row() {
    local from
    from="$(lines)"
    echo menu >&3
    wait_for "done menu" "$from"
    point_of "menu-row $1 " "$from"
}

# The text of the first box shown after line $1, then that box answered.
box_text() {
    wait_for "shown QMessageBox" "$1"
    tail -n +"$(($1 + 1))" "$work/report" | grep "shown QMessageBox" | head -1 | sed -E 's/.* text "(.*)"$/\1/'
}

wait_for "ready"
sleep 1

# Logging in through the tray's log-in item.
from="$(lines)"
echo "tray 登录" >&3
wait_for "shown LoginUI" "$from"
for field in usernameBox passwordEdit; do
    from="$(lines)"
    echo "widget LoginUI/$field" >&3
    wait_for "done widget LoginUI/$field" "$from"
    read -r fx fy <<<"$(point_of "\"$field\"" "$from")"
    xdotool mousemove $((fx - 40)) "$fy" click 1
    sleep 0.3
    xdotool type demo
done
ask "click LoginUI/loginButton"
# Logged in, the panel shows the favourites tab.
for _ in $(seq 50); do
    from="$(lines)"
    echo windows >&3
    wait_for "done windows" "$from"
    tail -n +"$((from + 1))" "$work/report" | grep -q "panel PlayList .* frame 21 " && break
    sleep 0.2
done
ask "click QuzoPlyer/playlist_btn"
sleep 1.2 # the card flip

# The first right-click on a local song, the pointer on "添加到".
from="$(lines)"
echo songs >&3
wait_for "done songs" "$from"
read -r sx sy <<<"$(point_of "harmovo-test: song 1 " "$from")"
read -r ex ey <<<"$(point_of "harmovo-test: songs empty " "$from")"
song_menu_rows "$sx" "$sy" >/dev/null
read -r ax ay <<<"$(menu_row "listMainMenu rmaddto")"
glide "$ax" "$ay"
screen "$out/favourites-add-to.png"
# "我最爱听" takes the song.
read -r lx ly <<<"$(menu_row "listAddToMenu rmplay0")"
xdotool mousemove $((lx - 40)) "$ly"; sleep 0.2; xdotool mousemove "$lx" "$ly"; sleep 0.3; xdotool click 1
sleep 0.5

# "上传列表", then "下载列表", from the menu of the table's empty part.
for item in rmupload rmdownload; do
    from="$(lines)"
    xdotool mousemove "$ex" $((ey - 40)); sleep 0.3; xdotool click 3
    wait_for 'shown SecondLevel "listAddMenu"' "$from"
    read -r ix iy <<<"$(menu_row "listAddMenu $item")"
    from="$(lines)"
    xdotool mousemove $((ix - 30)) "$iy"; sleep 0.2; xdotool mousemove "$ix" "$iy"; sleep 0.3; xdotool click 1
    echo "$item: $(box_text "$from")"
    [ "$item" = rmdownload ] && screen "$out/favourites-download.png"
    xdotool key Return
    sleep 0.5
done

# The desktop lyrics' settings button, then "应用", which makes the lyrics
# anew: the settings window stays above them.
ask "LyricsBE::SlotOpenOrCloseDeskLyrics:true"
sleep 1.5
from="$(lines)"
echo windows >&3
wait_for "done windows" "$from"
read -r bx by bw bh < <(tail -n +"$((from + 1))" "$work/report" | grep "harmovo-test: window DeskLyrics " | tail -1 |
    sed -E 's/.* (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)$/\1 \2 \3 \4/')
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)); sleep 0.2
xdotool mousemove $((bx + bw / 2 + 5)) $((by + bh / 2 + 5)); sleep 0.8
from="$(lines)"
echo "widget DeskLyrics/pushButton_option" >&3
wait_for "done widget DeskLyrics/pushButton_option" "$from"
read -r ox oy <<<"$(point_of '"pushButton_option"' "$from")"
from="$(lines)"
xdotool mousemove "$ox" "$oy"; sleep 0.4; xdotool click 1
wait_for "shown SettingsWindow" "$from"
sleep 1
ask "click SettingsWindow/applyButton"
sleep 1.5
screen "$out/desktop-lyrics-settings.png"
ask "click SettingsWindow/closeButton"
ask "LyricsBE::SlotOpenOrCloseDeskLyrics:false"

# A music video from the portal page: its first song's "MV" link.
from="$(lines)"
echo windows >&3
wait_for "done windows" "$from"
read -r wx wy < <(tail -n +"$((from + 1))" "$work/report" | grep "harmovo-test: window QuzoPlyer " | tail -1 |
    sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x[0-9]+$/\1 \2/')
from="$(lines)"
xdotool mousemove $((wx + 564)) $((wy + 210)); sleep 0.3; xdotool click 1
wait_for "shown MVDialog" "$from"
sleep 2
screen "$out/mv-window.png"
echo "SlotDeskTrayOption:351" >&3
wait "$player" || true
player=""
