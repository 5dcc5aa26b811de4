# Sourced by the scripts that drive the staged program through its test
# hooks: the program writes its report to "$work/report" and runs as
# "$player".

# Builds the staged program and the local service first (quick when nothing
# changed), then runs the calling script
# again, with the arguments given, under Xvfb on a 1280 x 800 screen; there
# it returns and the script goes on.
build_then_xvfb() {
    [ -n "${HARMOVO_SCREENSHOT_INNER:-}" ] && return 0
    echo "$(basename "$0"): building first (quick when nothing changed)" >&2
    cmake --build "$build" -j"$(nproc)" --target harmovo-run >/dev/null
    export HARMOVO_SCREENSHOT_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$0" "$@"
}

# Makes the working folder "$work" inside the output folder $1, with the
# sample content in "$work/sample", and starts the local service on a free
# port ("$port", its process "$service") with an installation that points
# at it; at exit the service and "$player" end and the folder goes
# (HARMOVO_SCREENSHOT_KEEP keeps it).
start_service() {
    work="$(mktemp -d "$1/.work.XXXXXX")"
    [ -n "${HARMOVO_SCREENSHOT_KEEP:-}" ] && echo "work folder: $work" >&2
    port=$((20000 + RANDOM % 20000))
    sample="$work/sample"
    tools/sample-content.sh "$sample"
    sed -E "s#^(Host|PortalHost|AdvertHost|LogServer)=.*#\1=http://127.0.0.1:$port#" \
        "$build/stage/Contents/Resources/installation.ini" >"$work/installation.ini"
    export HARMOVO_INSTALLATION="$work/installation.ini"
    "$build/testbundle/Contents/bin/harmovo-service" --port "$port" --root "$sample" >/dev/null &
    service=$!
    mkfifo "$work/commands"
    trap end_service EXIT
}

end_service() {
    exec 3>&- 2>/dev/null || true
    kill "$service" 2>/dev/null || true
    [ -n "${player:-}" ] && kill "$player" 2>/dev/null || true
    wait 2>/dev/null || true
    [ -n "${HARMOVO_SCREENSHOT_KEEP:-}" ] || rm -rf "$work"
}

# Waits for a report line containing $1 after line $2 (default 0).
wait_for() {
    for _ in $(seq 200); do
        tail -n +"$((${2:-0} + 1))" "$work/report" | grep -q "$1" && return 0
        kill -0 "$player" 2>/dev/null || { cat "$work/report" >&2; exit 1; }
        sleep 0.1
    done
    echo "$(basename "$0"): no \"$1\" from the program" >&2
    cat "$work/report" >&2
    exit 1
}

lines() { wc -l <"$work/report"; }

# Sends the command $1 and waits for its answer.
ask() {
    local from
    from="$(lines)"
    echo "$1" >&3
    wait_for "done $1" "$from"
}

# The point of a report line "… <key> … at x,y" after line $2.
point_of() {
    tail -n +"$(($2 + 1))" "$work/report" | grep -- "$1" | tail -1 | sed -E 's/.* at (-?[0-9]+),(-?[0-9]+).*/\1 \2/'
}

# Right-clicks the song at $1,$2 and prints the point of each song-menu row
# named after them, one line each.
song_menu_rows() {
    local from x="$1" y="$2" id
    shift 2
    from="$(lines)"
    xdotool mousemove "$x" "$y"; sleep 0.3; xdotool click 3
    wait_for 'shown SecondLevel "listMainMenu"' "$from"
    from="$(lines)"
    echo menu >&3
    wait_for "done menu" "$from"
    for id in "$@"; do point_of "menu-row listMainMenu $id " "$from"; done
}

# Right-clicks the empty part of the local list, below its songs, and waits
# for its add menu; "$sx","$sy" become the point of the first song.
open_add_menu() {
    local from
    from="$(lines)"
    echo songs >&3
    wait_for "done songs" "$from"
    read -r sx sy <<<"$(point_of "harmovo-test: song 0 " "$from")"
    from="$(lines)"
    xdotool mousemove "$sx" $((sy + 170)); sleep 0.3; xdotool click 3
    wait_for 'shown SecondLevel "listAddMenu"' "$from"
}

# Starts the staged program with the sample songs ("$sample") in the private
# home $1, its report in "$work/report", its commands from "$work/commands"
# written on descriptor 3.
start_player() {
    HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share" \
    XDG_CACHE_HOME="$1/.cache" XDG_RUNTIME_DIR="$1/runtime" \
    HARMOVO_AUDIO_OUTPUT=null HARMOVO_TEST_REPORT=1 HARMOVO_TEST_COMMANDS=1 \
        "$build/stage/Contents/bin/harmovo" "$sample"/*.mp3 <"$work/commands" 2>"$work/report" &
    player=$!
    exec 3>"$work/commands"
}
