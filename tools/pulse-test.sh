#!/usr/bin/env bash
# The PulseAudio output for real: starts a private PulseAudio server with a
# null sink (its own runtime folder; works as root), plays a tone through the
# audio engine and checks what the sink's monitor recorded
# (tests/audio/tst_PulseOutput.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
test="$build/testbundle/Contents/bin/test_pulse_output"
[ -x "$test" ] || { echo "pulse-test: $test is not built" >&2; exit 1; }
. tools/pulse-server.sh
start_private_pulse pulse-test

HARMOVO_AUDIO_OUTPUT=pulse HARMOVO_PULSE_MONITOR=harmovo_test.monitor QT_QPA_PLATFORM=offscreen \
    HARMOVO_INSTALLATION="$PWD/tests/fixtures/installation.ini" "$test"
