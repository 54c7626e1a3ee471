#!/usr/bin/env bash
# Store screenshots: every language, every scene a store page shows, at two phone sizes, drawn
# headless through the software renderer: scripts/screenshots.sh [OUT_DIR] (default shots/).
# Pictures are named LANG-SCENE-WxH.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh play > /dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec python3 tools/screenshots.py --binary build/zelto --out "${1:-shots}"
