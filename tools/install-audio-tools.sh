#!/usr/bin/env bash
# Installs what tools/make_audio.py needs to rebuild content/audio/. Building or playing the game
# does not need any of it: the generated clips are committed.
set -euo pipefail
exec "$(dirname "$0")/../scripts/install-packages.sh" python3 python3-numpy python3-scipy fluidsynth fluid-soundfont-gm vorbis-tools sox
