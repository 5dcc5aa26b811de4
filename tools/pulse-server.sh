# Sourced by the scripts that need a private PulseAudio server with a null
# sink (its own runtime folder; works as root). After start_private_pulse
# <tool name>, PULSE_SERVER points at it, $pulse_pid is its process and
# $pulse_runtime its folder; it is stopped and removed when the script exits.
pulse_pid=""
pulse_runtime=""
stop_private_pulse() {
    if [ -n "$pulse_pid" ]; then
        kill "$pulse_pid" 2>/dev/null || true
        wait "$pulse_pid" 2>/dev/null || true
    fi
    [ -n "$pulse_runtime" ] && rm -rf "$pulse_runtime"
}
start_private_pulse() {
    local name="$1"
    for tool in pulseaudio parec pactl; do
        command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
    done
    pulse_runtime="$(mktemp -d /tmp/harmovo-pulse-XXXXXX)"
    chmod 700 "$pulse_runtime"
    mkdir -p "$pulse_runtime/home"
    trap stop_private_pulse EXIT
    export HOME="$pulse_runtime/home" XDG_RUNTIME_DIR="$pulse_runtime"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --log-target="file:$pulse_runtime/pulse.log" \
        -L "module-native-protocol-unix socket=$pulse_runtime/native auth-anonymous=1" \
        -L "module-null-sink sink_name=harmovo_test rate=44100 channels=2" &
    pulse_pid=$!
    export PULSE_SERVER="unix:$pulse_runtime/native"
    for _ in $(seq 1 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! pactl info >/dev/null 2>&1; then
        echo "$name: the PulseAudio server did not start" >&2
        cat "$pulse_runtime/pulse.log" >&2 || true
        exit 1
    fi
}
