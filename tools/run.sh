#!/usr/bin/env bash
# Sets up, builds and starts the player against the local service:
#   tools/run.sh [files...]
# Installs what is missing, builds, generates a little sample content, starts
# harmovo-service with it on 127.0.0.1, writes an installation configuration
# that points at it, and starts the player with its own home folder
# (build/run/home, or $HARMOVO_RUN_HOME) so that your own settings and lists
# stay untouched. On the first run the sample songs join the local list and
# play. The service stops when the player ends.
#   HARMOVO_PORT      the service's port (default 18080)
#   HARMOVO_RUN_HOME  the home folder the player runs in
#   HARMOVO_SERVICE_ARGS  further arguments of the service (--reply PATH=FILE ...)
set -euo pipefail
cd "$(dirname "$0")/.."
# The build folder as given, absolute or relative to the checkout.
build="$(realpath -m "${HARMOVO_BUILD_DIR:-build}")"
port="${HARMOVO_PORT:-18080}"
run="$build/run"
home="${HARMOVO_RUN_HOME:-$run/home}"

tools/setup.sh
echo "run.sh: building the player and the local service first (a few minutes the first time, quick when nothing changed)" >&2
mkdir -p "$run"
HARMOVO_BUILD_DIR="$build" tools/build.sh harmovo-run >"$run/build.log" 2>&1 || { tail -n 40 "$run/build.log" >&2; echo "run.sh: the build failed; see $run/build.log" >&2; exit 1; }

sample="$run/sample"
tools/sample-content.sh "$sample"

config="$run/installation.ini"
# The installation values of the build, with every service address on the
# local service.
sed -E "s#^(Host|PortalHost|AdvertHost|LogServer)=.*#\1=http://127.0.0.1:$port#;
        s#^MemberSite=.*#MemberSite=http://127.0.0.1:$port/member#;
        s#^HelpSite=.*#HelpSite=http://127.0.0.1:$port/help#" \
    "$build/stage/Contents/Resources/installation.ini" >"$config"
export HARMOVO_INSTALLATION="$config"

# shellcheck disable=SC2086
"$build/testbundle/Contents/bin/harmovo-service" --port "$port" --root "$sample" ${HARMOVO_SERVICE_ARGS:-} &
service=$!
trap 'kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    kill -0 "$service" 2>/dev/null || { echo "run.sh: the local service did not start" >&2; exit 1; }
    sleep 0.1
done

# Sound through PulseAudio (or PipeWire) when a server answers, else silent.
if [ -z "${HARMOVO_AUDIO_OUTPUT:-}" ] && ! pactl info >/dev/null 2>&1; then
    echo "run.sh: no sound server answers; the player plays silently" >&2
    export HARMOVO_AUDIO_OUTPUT=null
fi

# The player's own home and runtime folder (so that it is its own single
# instance); the sound server and a Wayland display stay reachable.
runtime="$run/runtime"
mkdir -p "$home/.config" "$home/.local/share" "$home/Music" "$runtime"
chmod 700 "$runtime"
[ -f "$home/.config/user-dirs.dirs" ] || echo 'XDG_MUSIC_DIR="$HOME/Music"' >"$home/.config/user-dirs.dirs"
if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    [ -z "${PULSE_SERVER:-}" ] && [ -S "$XDG_RUNTIME_DIR/pulse/native" ] &&
        export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ] &&
        export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
fi
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$runtime"

# One sample song's lyrics lie where the player looks first, the data
# folder's LRC/<artist>-<title>.lrc; the others come from the local service.
lyrics="$home/.local/share/Harmovo/LRC"
mkdir -p "$lyrics"
[ -s "$lyrics/Harmovo-晨光.lrc" ] || cp "$sample/lyrics/Harmovo/晨光.lrc" "$lyrics/Harmovo-晨光.lrc"

files=("$@")
if [ ${#files[@]} -eq 0 ] && [ ! -s "$home/.local/share/Harmovo/playlist/def.xml" ]; then
    files=("$sample"/*.mp3)
fi

player="$build/stage/Contents/bin/harmovo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # xvfb-run picks a free display and a temporary auth file; both are
    # printed so that the player can be looked at or driven.
    xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
        echo "run.sh: no display; the player runs under Xvfb on DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY" >&2
        echo "run.sh: a picture of it: DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY ffmpeg -f x11grab -video_size 1280x800 -i $DISPLAY -frames:v 1 shot.png" >&2
        exec "$0" "$@"' "$player" "${files[@]}"
else
    "$player" "${files[@]}"
fi
