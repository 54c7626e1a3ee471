#!/usr/bin/env bash
# Installs what rebuilding and checking the game's font subsets needs: fontTools and the full Noto
# fonts they are cut from. The game's own build never needs these; it uses the committed subsets.
set -euo pipefail
exec "$(dirname "$0")/../scripts/install-packages.sh" python3 python3-fonttools fonts-noto-core fonts-noto-cjk
