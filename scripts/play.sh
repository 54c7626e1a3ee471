#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && extra+=(xvfb)
scripts/install-deps.sh "${extra[@]}"
scripts/build.sh play
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under a virtual X server."
  # The X server gets a session of its own, so that Ctrl+C reaches only the game, which saves and
  # quits as it does when its window is closed; the server goes when the game has gone.
  number_file=$(mktemp)
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -f "$number_file"' EXIT
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  [ -s "$number_file" ] || { echo "the virtual X server did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$number_file")"
  build/zelto "$@"
  exit
fi
exec build/zelto "$@"
