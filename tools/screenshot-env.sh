# Sourced by the picture scripts once they have set $out, the output folder
# (their first argument), and $build. Keeps what the pictured windows store
# (positions, colours, data files) out of the real ones, in a scratch folder
# inside $out that goes at exit, and defines
#   build_first [cmake --build arguments...]
#       builds what the script needs, saying so first
#   shoot <command> [args...]
#       runs a picture-taking tool under Xvfb (a screen of $shoot_screen,
#       default 1280x800) when there is no display, else offscreen.
mkdir -p "$out"
scratch="$(mktemp -d "$out/.work.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

build_first() {
    echo "$(basename "$0"): building first (quick when nothing changed)" >&2
    cmake --build "$build" -j"$(nproc)" "$@" >/dev/null
}

shoot() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 ${shoot_screen:-1280x800}x24 -dpi 96" "$@"
    else
        QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$@"
    fi
}
