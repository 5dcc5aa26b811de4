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
for tool in pulseaudio parec pactl; do
    command -v "$tool" >/dev/null || { echo "pulse-test: $tool is missing" >&2; exit 1; }
done

runtime="$(mktemp -d /tmp/harmovo-pulse-XXXXXX)"
chmod 700 "$runtime"
mkdir -p "$runtime/home"
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

export HOME="$runtime/home" XDG_RUNTIME_DIR="$runtime"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --log-target="file:$runtime/pulse.log" \
    -L "module-native-protocol-unix socket=$runtime/native auth-anonymous=1" \
    -L "module-null-sink sink_name=harmovo_test rate=44100 channels=2" &
server=$!

export PULSE_SERVER="unix:$runtime/native"
for _ in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "pulse-test: the PulseAudio server did not start" >&2
    cat "$runtime/pulse.log" >&2 || true
    exit 1
fi

HARMOVO_AUDIO_OUTPUT=pulse HARMOVO_PULSE_MONITOR=harmovo_test.monitor QT_QPA_PLATFORM=offscreen \
    HARMOVO_INSTALLATION="$PWD/tests/fixtures/installation.ini" "$test"
