#!/bin/sh
# Installs the general-purpose player that the start-up benchmark compares
# with (Audacious with its Qt face, Debian 12), and the tools named as
# arguments (each a Debian package of the same name), when they are missing.
# Only the benchmarks need them; CI never runs this.
#   bench/startup/peer-setup.sh [tool ...]
set -e
missing=""
command -v audacious >/dev/null 2>&1 || missing="audacious audacious-plugins"
for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "missing:$missing; run as root to install: apt-get install$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends $missing
