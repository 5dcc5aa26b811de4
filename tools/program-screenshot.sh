#!/usr/bin/env bash
# Pictures of the running program under Xvfb, for looking at it:
#   tools/program-screenshot.sh [out folder] [skin folder]
# Starts the local service with the sample content and the staged program in
# a private home with the sample songs on its local list, then writes
# main-playing.png (the main window while a song plays: the playlist panel's
# local tab with the sample songs and the playing row expanded, its tool
# bar, the mini portal's start page beside the player and the advert banner
# under it), main-free.png and main-favourites.png (the free-listen and the
# favourites tab with their tool bars), main-free-notice.png (the free-listen
# list being changed: the panel's notice over the table's bottom edge), program-downloads.png and
# program-download-menu.png (the portal's downloads tab over stored tasks in
# every state, then a finished row's menu with its play-list panel),
# song-menu.png (a song's right-click menu with its search panel; "删除" then
# removes that song from the list), add-url.png (the add-URL dialog opened
# from the list's add menu, over the player),
# lyrics-panel.png and desktop-lyrics.png (the song's lyrics in the lyrics
# panel and in the desktop lyrics), compact.png (the compact player, reached
# by the main menu's "迷你模式" row), main-menu.png (the main menu opened by a
# right-click, with its file panel), main-offline.png (the main window
# again with the service stopped: the portal's network-error page),
# program-downloads-offline.png and program-download-menu-offline.png (the
# downloads tab offline, its list in front, and a finished row's menu),
# main-offline-again.png (back on the music-library tab, the error page),
# main-portal-closed.png (the portal closed, the window narrowed to the player),
# settings-window.png (the preferences window opened by the settings
# command), about-box.png (the about box) and login-dialog.png (the login
# dialog opened by the tray's log-in item) to build/screenshots/ (or the
# folder given). With the skin folder "deepgray"
# the second skin set is shown, into main-playing-deepgray.png,
# lyrics-panel-deepgray.png, desktop-lyrics-deepgray.png, compact-deepgray.png
# and main-offline-deepgray.png. Drives the program through its test hooks
# (HARMOVO_TEST_COMMANDS).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m "${HARMOVO_BUILD_DIR:-build}")"
out="$(realpath -m "${1:-$build/screenshots}")"
skin="${2:-pottery}"
suffix=""
[ "$skin" = pottery ] || suffix="-$skin"
mkdir -p "$out"
. tools/program-hooks.sh
build_then_xvfb "$out" "$skin"

start_service "$out"

# The desktop's browser: a stand-in that notes the address it is given.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s/browser"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

home="$work/home"
mkdir -p "$home/.config" "$home/.local/share" "$home/Music" "$home/runtime"
chmod 700 "$home/runtime"
echo 'XDG_MUSIC_DIR="$HOME/Music"' >"$home/.config/user-dirs.dirs"
mkdir -p "$home/.config/NVTC"
printf '[XeluPlayerMainWindow]\nskin=/../Resource/%s\n' "$skin" >"$home/.config/NVTC/QtVantor.conf"
# A stored task in every state (new, downloading, paused, stopped,
# finished, failed, waiting) for the portal's downloads tab.
mkdir -p "$home/.local/share/Harmovo/download" "$home/Music/QuzoDownload"
{
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<downloadmanager>'
    i=0
    for entry in "0 0 新歌" "1 2400000 晴天" "2 1800000 稻香" "3 600000 七里香" \
                 "4 5200000 夜曲" "5 900000 青花瓷" "6 0 简单爱"; do
        read -r state done name <<<"$entry"
        printf '<downloadtask><songinfo><dir>%s</dir><filename>%s.mp3</filename><title>%s</title>' \
            "$home/Music/QuzoDownload" "$name" "$name"
        printf '<artist>周杰伦</artist><url>http://127.0.0.1:%s/dl/%s.mp3</url><sha/><length>240</length>' "$port" "$i"
        printf '<size>5200000</size><autorename>0</autorename></songinfo><taskinfo><state>%s</state>' "$state"
        printf '<downloaded>%s</downloaded><addtime>2026122609%02d00000</addtime><completetime/><cachepath/></taskinfo></downloadtask>\n' \
            "$done" "$i"
        i=$((i + 1))
    done
    echo '</downloadmanager>'
} >"$home/.local/share/Harmovo/download/download.xml"
start_player "$home"

grab() {
    # The visible window of the given class, cut out of the screen.
    local from line x y w h
    from="$(lines)"
    echo windows >&3
    wait_for "done windows" "$from"
    line="$(tail -n +"$((from + 1))" "$work/report" | grep "harmovo-test: window $1 " | tail -1)"
    read -r x y w h < <(sed -E 's/.* (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)$/\1 \2 \3 \4/' <<<"$line")
    # Only the part on the screen can be grabbed.
    if [ "$x" -lt 0 ]; then w=$((w + x)); x=0; fi
    if [ "$y" -lt 0 ]; then h=$((h + y)); y=0; fi
    ffmpeg -loglevel error -y -f x11grab -video_size "${w}x$h" -draw_mouse 0 -i "$DISPLAY+$x,$y" -frames:v 1 "$2"
    echo "$2"
}

# The top-left corner of the panel named $1 in the last report from line $2.
corner_of() {
    tail -n +"$(($2 + 1))" "$work/report" | grep "shown SecondLevel \"$1\"" | tail -1 |
        sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x[0-9]+$/\1 \2/'
}

# Right-clicks the finished row (the stored task 4) of the downloads tab in
# front and prints the top-left corner of the menu it opens.
finished_download_menu() {
    local from rx ry
    from="$(lines)"
    echo downloads >&3
    wait_for "done downloads" "$from"
    read -r rx ry <<<"$(point_of "harmovo-test: download 4 " "$from")"
    from="$(lines)"
    xdotool mousemove "$rx" "$ry" click 3
    wait_for 'shown SecondLevel' "$from"
    tail -n +"$((from + 1))" "$work/report" | grep "shown SecondLevel" | tail -1 |
        sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x[0-9]+$/\1 \2/'
}

# A right-click on the player, between the skin and the playlist panel (a
# right-click on the panel opens its own menus); the main panel's corner
# lands in mx, my.
open_main_menu() {
    local from py
    from="$(lines)"
    echo windows >&3
    wait_for "done windows" "$from"
    py="$(tail -n +"$((from + 1))" "$work/report" | grep "harmovo-test: panel PlayList " | tail -1 |
        sed -E 's/.* -?[0-9]+,(-?[0-9]+) [0-9]+x[0-9]+ frame .*/\1/')"
    from="$(lines)"
    xdotool mousemove $((wx + 150)) $((wy + ${py:-200} - 2)) click 3
    wait_for 'shown SecondLevel "gMainMenu"' "$from"
    read -r mx my <<<"$(corner_of gMainMenu "$from")"
}

wait_for "ready"
sleep 3 # the last sample song has started and its time runs
grab QuzoPlyer "$out/main-playing$suffix.png"
# The portal's downloads tab with the stored tasks, then a right-click on
# the finished row and the pointer on "添加到" with its play-list panel.
ask "click QuzoPlyer/downLownd_btn"
sleep 1.5
grab QuzoPlyer "$out/program-downloads$suffix.png"
read -r dx dy < <(finished_download_menu)
read -r wx0 wy0 < <(grep "harmovo-test: window QuzoPlyer " "$work/report" | tail -1 |
    sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x[0-9]+$/\1 \2/')
# "添加到" is the completed set's second row.
from="$(lines)"
for step in 4 12 20 28 36 43; do xdotool mousemove $((dx + 40)) $((dy + step)); sleep 0.05; done
wait_for 'shown SecondLevel' "$from"
sleep 0.3
# The window and the menu beside it, as far as the screen goes.
mx0=$((wx0 > 0 ? wx0 : 0)); my0=$((wy0 > 0 ? wy0 : 0))
mw=$((1280 - mx0 < 1000 ? 1280 - mx0 : 1000)); mh=$((800 - my0 < 630 ? 800 - my0 : 630))
ffmpeg -loglevel error -y -f x11grab -video_size "${mw}x$mh" -draw_mouse 1 -i "$DISPLAY+$mx0,$my0" \
    -frames:v 1 "$out/program-download-menu$suffix.png"
echo "$out/program-download-menu$suffix.png"
xdotool key Escape; sleep 0.2; xdotool key Escape; sleep 0.2
ask "click QuzoPlyer/musicLib_btn"
# The free-listen and favourites tabs with their tool bars, then back to
# the local list.
for tab in leisure_btn:main-free favorlist_btn:main-favourites playlist_btn:; do
    from="$(lines)"
    echo "click QuzoPlyer/${tab%%:*}" >&3
    wait_for "done click QuzoPlyer/${tab%%:*}" "$from"
    sleep 1 # the card flip
    [ -z "${tab#*:}" ] || grab QuzoPlyer "$out/${tab#*:}$suffix.png"
    if [ "${tab%%:*}" = leisure_btn ]; then
        # "换一批", the free-listen bar's first button: the panel's notice
        # "正在更新，请稍后..." over the table's bottom edge.
        from="$(lines)"
        echo windows >&3
        wait_for "done windows" "$from"
        read -r fx fy < <(tail -n +"$((from + 1))" "$work/report" | grep "harmovo-test: window QuzoPlyer " | tail -1 |
            sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x[0-9]+$/\1 \2/')
        read -r px py ph < <(tail -n +"$((from + 1))" "$work/report" | grep "harmovo-test: panel PlayList " | tail -1 |
            sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x([0-9]+) frame .*/\1 \2 \3/')
        xdotool mousemove $((fx + px + 40)) $((fy + py + ph - 13)) click 1
        sleep 0.3
        grab QuzoPlyer "$out/main-free-notice$suffix.png"
    fi
done
# The song menu: a right-click on the first song of the local list, the
# pointer on "在苇音曲库中搜索" opens the search panel beside the menu, and
# "删除" removes the song from the list.
rows_shown() {
    local from
    from="$(lines)"
    echo windows >&3
    wait_for "done windows" "$from"
    tail -n +"$((from + 1))" "$work/report" | grep "harmovo-test: panel PlayList " | tail -1 | sed -E 's/.* rows ([0-9]+)$/\1/'
}
rows_before="$(rows_shown)"
from="$(lines)"
echo songs >&3
wait_for "done songs" "$from"
read -r sx sy <<<"$(point_of "harmovo-test: song 0 " "$from")"
{ read -r qx qy; read -r ex ey; } < <(song_menu_rows "$sx" "$sy" rmsearch rmdelete)
from="$(lines)"
for step in 8 6 4 2 0; do xdotool mousemove $((qx - step * 6)) $((qy - step * 4)); sleep 0.05; done
wait_for 'shown SecondLevel "listSearchMenu"' "$from"
sleep 0.3
read -r wx0 wy0 < <(grep "harmovo-test: window QuzoPlyer " "$work/report" | tail -1 |
    sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x[0-9]+$/\1 \2/')
ffmpeg -loglevel error -y -f x11grab -video_size 600x600 -draw_mouse 1 \
    -i "$DISPLAY+$((wx0 > 0 ? wx0 : 0)),$((wy0 > 0 ? wy0 : 0))" -frames:v 1 "$out/song-menu$suffix.png"
echo "$out/song-menu$suffix.png"
# The pointer goes down to the left part of "删除", away from the search
# panel beside the menu.
xdotool mousemove $((ex - 60)) "$ey"; sleep 0.3; xdotool click 1
sleep 0.5
echo "song menu: \"删除\" took the list from $rows_before to $(rows_shown) songs"
# The add menu of the list's empty part; "添加网络URL..." opens the add-URL
# dialog over the player and the portal page, and its close button shuts it.
open_add_menu
from="$(lines)"
echo menu >&3
wait_for "done menu" "$from"
read -r ux uy <<<"$(point_of "menu-row listAddMenu rmaddurl " "$from")"
from="$(lines)"
xdotool mousemove "$ux" "$uy"; sleep 0.3; xdotool click 1
wait_for 'shown AddUrl' "$from"
sleep 0.5
grab QuzoPlyer "$out/add-url$suffix.png"
ask "click AddUrl/close_btn"

# The song's lyrics in the lyrics panel, then in the desktop lyrics.
ask "LyricsBE::SlotOpenOrCloseLabelLyrics:true"
sleep 2
grab LyricsWidget "$out/lyrics-panel$suffix.png"
ask "LyricsBE::SlotOpenOrCloseDeskLyrics:true"
sleep 2
grab DeskLyrics "$out/desktop-lyrics$suffix.png"
ask "LyricsBE::SlotOpenOrCloseDeskLyrics:false"

# The main menu: a right-click on the player, then the pointer on "file"
# opens the file panel beside it; a click on "迷你模式" switches to the
# compact player.
window="$(tail -n +1 "$work/report" | grep "harmovo-test: window QuzoPlyer " | tail -1)"
read -r wx wy <<<"$(sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x[0-9]+$/\1 \2/' <<<"$window")"
open_main_menu
from="$(lines)"
for step in 4 8 12 16 20 24 29; do xdotool mousemove $((mx + 40)) $((my + step)); sleep 0.05; done
wait_for 'shown SecondLevel "gFileMenu"' "$from"
sleep 0.3
ffmpeg -loglevel error -y -f x11grab -video_size 900x600 -draw_mouse 1 -i "$DISPLAY+$((wx > 0 ? wx : 0)),$((wy > 0 ? wy : 0))" \
    -frames:v 1 "$out/main-menu$suffix.png"
echo "$out/main-menu$suffix.png"
# "帮助" opens the help panel 140 px lower; "使用帮助" hands the help page to
# the browser (here a stand-in xdg-open that notes the address).
from="$(lines)"
for step in 43 71 99 127 155 183 197; do xdotool mousemove $((mx + 40)) $((my + step)); sleep 0.05; done
wait_for 'shown SecondLevel "gHelpMenu"' "$from"
read -r hx hy <<<"$(corner_of gHelpMenu "$from")"
for step in 10 30 60 90; do xdotool mousemove $((mx + 40 + step)) $((my + 197)); sleep 0.05; done
xdotool mousemove $((hx + 40)) $((hy + 29)); sleep 0.3
xdotool click 1
for _ in $(seq 50); do [ -s "$work/browser" ] && break; sleep 0.1; done
echo "browser: $(cat "$work/browser" 2>/dev/null || echo nothing)"

# A second right-click, and "迷你模式" switches to the compact player.
open_main_menu
from="$(lines)"
for step in 43 57 71 85 99 113; do xdotool mousemove $((mx + 40)) $((my + step)); sleep 0.05; done
sleep 0.2
xdotool click 1
wait_for 'hidden QuzoPlyer' "$from"
sleep 1
compact=CompactSkinB
[ "$skin" = pottery ] || compact=BaseToolBar
grab "$compact" "$out/compact$suffix.png"
# The service goes away; back in the main window the portal reloads and
# shows its network-error page.
kill "$service" 2>/dev/null || true
wait "$service" 2>/dev/null || true
ask "SlotMiniApplication"
sleep 2
grab QuzoPlyer "$out/main-offline$suffix.png"
# Offline, the downloads tab keeps its list in front and its rows answer:
# a right-click on the finished row opens its menu.
ask "click QuzoPlyer/downLownd_btn"
sleep 1
grab QuzoPlyer "$out/program-downloads-offline$suffix.png"
finished_download_menu >/dev/null
sleep 0.3
read -r wx0 wy0 < <(grep "harmovo-test: window QuzoPlyer " "$work/report" | tail -1 |
    sed -E 's/.* (-?[0-9]+),(-?[0-9]+) [0-9]+x[0-9]+$/\1 \2/')
mx0=$((wx0 > 0 ? wx0 : 0)); my0=$((wy0 > 0 ? wy0 : 0))
mw=$((1280 - mx0 < 1000 ? 1280 - mx0 : 1000)); mh=$((800 - my0 < 630 ? 800 - my0 : 630))
ffmpeg -loglevel error -y -f x11grab -video_size "${mw}x$mh" -draw_mouse 1 -i "$DISPLAY+$mx0,$my0" \
    -frames:v 1 "$out/program-download-menu-offline$suffix.png"
echo "$out/program-download-menu-offline$suffix.png"
xdotool key Escape; sleep 0.2
ask "click QuzoPlyer/musicLib_btn"
sleep 0.5
grab QuzoPlyer "$out/main-offline-again$suffix.png"
# The portal closed: the outer window narrows to the player and its list.
ask "SlotCloseWebWindow"
sleep 0.5
grab QuzoPlyer "$out/main-portal-closed$suffix.png"
# The settings command (the skins' settings button, the menus' settings
# rows and the tray's settings item) opens the preferences window.
ask "SlotSetting"
sleep 1
grab SettingsWindow "$out/settings-window$suffix.png"
# The About items of the menu bar and of the main menu show the about box.
ask "SlotAbout"
sleep 1
grab AboutDialog "$out/about-box$suffix.png"
# The tray's log-in item opens the login dialog over the player; its
# cancel button closes it.
from="$(lines)"
echo "tray 登录" >&3
wait_for "shown LoginUI" "$from"
sleep 1
grab LoginUI "$out/login-dialog$suffix.png"
echo "click LoginUI/cancelButton" >&3
wait_for "done tray 登录" "$from"
echo "SlotDeskTrayOption:351" >&3
wait "$player" || true
player=""
