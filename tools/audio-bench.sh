#!/usr/bin/env bash
# The audio engine's benchmark through a private PulseAudio server with a
# null sink: the process's and the server's CPU per minute played, the
# wake-ups per second of each thread, the seek and pause latencies, and
# two general-purpose players (mpv and ffplay, headless) on the same file and
# server as yardsticks.
#   tools/audio-bench.sh [benchmark options, e.g. --benchmark_filter=mp3]
# Without options it then measures the whole program playing as well.
# Pin it to cores for steadier figures: taskset -c 2,3 tools/audio-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HARMOVO_BUILD_DIR:-build}"
build="$(realpath -m "$build")"
bench="$build/bench/bench_audio"
[ -x "$bench" ] || { echo "audio-bench: $bench is not built" >&2; exit 1; }
for player in mpv ffplay; do
    command -v "$player" >/dev/null || { echo "audio-bench: $player is missing" >&2; exit 1; }
done
. tools/pulse-server.sh
start_private_pulse audio-bench
HARMOVO_AUDIO_OUTPUT=pulse HARMOVO_BENCH_SERVER_PID="$pulse_pid" SDL_AUDIODRIVER=pulseaudio "$bench" "$@"

# The whole program playing the minute's MP3 through the same server, with
# its window on the offscreen platform: its CPU and the server's over 40 s
# of playing (from 5 s after the start), as seconds per minute, and its
# resident memory then.
# Only on a whole run (no benchmark options given).
song="$build/bench/fixtures/mp3-60s-1000Hz-44100-2ch-320k.mp3"
[ $# -eq 0 ] && [ -f "$song" ] || exit 0
home="$pulse_runtime/program"
mkdir -p "$home/.config" "$home/.local/share" "$home/Music" "$home/runtime"
chmod 700 "$home/runtime"
cpu_ms() { awk '{ split($0, a, ") "); split(a[2], f, " "); print (f[12] + f[13]) * 1000 / '"$(getconf CLK_TCK)"' }' "/proc/$1/stat"; }
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime" \
    QT_QPA_PLATFORM=offscreen HARMOVO_AUDIO_OUTPUT=pulse \
    HARMOVO_INSTALLATION="$PWD/tests/fixtures/installation.ini" \
    "$build/stage/Contents/bin/harmovo" "$song" >/dev/null 2>&1 &
program=$!
sleep 5
p0=$(cpu_ms "$program"); s0=$(cpu_ms "$pulse_pid")
sleep 40
p1=$(cpu_ms "$program"); s1=$(cpu_ms "$pulse_pid")
rss=$(awk '/^VmRSS/ { print $2 / 1024 }' "/proc/$program/status")
kill "$program"; wait "$program" 2>/dev/null || true
awk -v p0="$p0" -v p1="$p1" -v s0="$s0" -v s1="$s1" -v r="$rss" 'BEGIN {
    printf "program playing: %.2f s CPU per minute, server %.2f s per minute, resident %.0f MiB\n",
        (p1 - p0) * 1.5 / 1000, (s1 - s0) * 1.5 / 1000, r }'
