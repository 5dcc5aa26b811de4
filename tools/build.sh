#!/usr/bin/env bash
# Configures and builds the staged bundle tree in build/ (or $HARMOVO_BUILD_DIR):
#   tools/build.sh [target...]
# Everything without targets; tools/run.sh builds only harmovo-run.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$build" -j"$(nproc)" --target "$@"
else
    cmake --build "$build" -j"$(nproc)"
fi
