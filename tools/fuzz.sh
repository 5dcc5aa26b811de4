#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined sanitizers)
# in build-fuzz/ and runs each for FUZZ_SECONDS (default 60). Exits non-zero
# on the first finding. Only the fuzz targets (and what they link) are built.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
# Inputs reach far past the readers' nesting limit (a 256-deep document is
# about 2 KB; the deep seeds nest 100,000 levels in 700 KB).
max_len="${FUZZ_MAX_LEN:-1048576}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DHARMOVO_FUZZ=ON -DHARMOVO_BUILD_TESTS=ON \
    -DHARMOVO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(grep -v '^$' "$build/fuzz-targets.txt" || true)
[ -n "$targets" ] || { echo "fuzz.sh: no fuzz targets in $build" >&2; exit 1; }
cmake --build "$build" -j"${FUZZ_JOBS:-$(nproc)}" --target $targets >/dev/null
# The readers run with a private home: nothing they create lands in the
# user's data folder.
home="$PWD/$build/home"
mkdir -p "$home"
for t in $targets; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    seeds="tests/fuzz/seeds/${t#fuzz_}"
    [ -d "$seeds" ] || seeds=""
    echo "fuzz: $t for ${seconds}s"
    HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" TMPDIR="$home" \
    HARMOVO_INSTALLATION="$PWD/tests/fixtures/installation.ini" QT_QPA_PLATFORM=offscreen \
        "$build/fuzz/$t" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=0 "$corpus" $seeds \
        -artifact_prefix="$build/" 2>&1 | tail -n 3
done
