#!/bin/sh
# The player's start beside a general-purpose player's (Audacious, Qt face),
# started by turns under one Xvfb at 1280x800: installs Audacious when it is
# missing, then runs the interleaved case of the start-up benchmark.
#   bench/startup/compare-peer.sh [build folder] [benchmark options]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
[ $# -gt 0 ] && shift
"$here/peer-setup.sh"
exec xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
    "$build/bench/bench_startup" --benchmark_filter=BM_BesideAudacious "$@"
