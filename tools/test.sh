#!/usr/bin/env bash
# Sets up, builds and runs every test: the CTest suite, the PulseAudio
# end-to-end check, then short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
build="${HARMOVO_BUILD_DIR:-build}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
HARMOVO_BUILD_DIR="$build" tools/pulse-test.sh
FUZZ_SECONDS="${FUZZ_SECONDS:-10}" tools/fuzz.sh
