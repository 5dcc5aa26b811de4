#!/bin/sh
# The player's stalls beside Audacious' (Qt face) in the same run: installs
# Audacious and xdotool when missing, then runs the stall benchmark under one
# Xvfb at 1920x1080 (96 dpi, no window manager) with a session bus for
# audtool.
#   bench/stalls/compare-peer.sh [build folder] [benchmark options]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
"$root/bench/startup/peer-setup.sh" xdotool
xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" \
    dbus-run-session -- "$build/bench/bench_stalls" "$@"
