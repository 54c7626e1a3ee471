#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && extra+=(xvfb xauth)
scripts/install-deps.sh "${extra[@]}"
scripts/build.sh play
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under a virtual X server."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/zelto "$@"
fi
exec build/zelto "$@"
