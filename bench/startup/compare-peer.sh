#!/bin/sh
# The player's start beside a general-purpose player's (Audacious, Qt face),
# started by turns under one Xvfb (1920x1080 at 96 dpi, no window manager;
# HARMOVO_PEER_SCREEN=WxH for another size): installs Audacious when it is
# missing, starts the local service on the port of the tests' installation
# (so the portal's start page, with its page player, loads as it does for a
# user online), then runs the interleaved case of the start-up benchmark.
#   bench/startup/compare-peer.sh [build folder] [benchmark options]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
"$here/peer-setup.sh"

work=$(mktemp -d)
"$root/tools/sample-content.sh" "$work/sample" >/dev/null
HARMOVO_INSTALLATION="$root/tests/fixtures/installation.ini" \
    "$build/testbundle/Contents/bin/harmovo-service" --port 18081 --root "$work/sample" >/dev/null 2>&1 &
service=$!
trap 'kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true; rm -rf "$work"' EXIT

xvfb-run -a -s "-screen 0 ${HARMOVO_PEER_SCREEN:-1920x1080}x24 -dpi 96" \
    "$build/bench/bench_startup" --benchmark_filter=BM_BesideAudacious "$@"
