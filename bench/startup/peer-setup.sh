#!/bin/sh
# Installs the general-purpose player that the start-up benchmark compares
# with (Audacious with its Qt face, Debian 12), when it is missing. Only the
# benchmark needs it; CI never runs this.
set -e
if command -v audacious >/dev/null 2>&1; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "audacious is missing; run as root to install it: apt-get install audacious" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends audacious audacious-plugins
