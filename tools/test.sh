#!/usr/bin/env bash
# Sets up, builds and runs every test: the CTest suite, then short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
build="${HARMOVO_BUILD_DIR:-build}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
FUZZ_SECONDS="${FUZZ_SECONDS:-10}" tools/fuzz.sh
