#!/usr/bin/env bash
# Installs what tools/make_wood_pictures.py needs (numpy and Pillow from Debian), only if missing.
set -euo pipefail
exec "$(dirname "$0")/../scripts/install-packages.sh" python3 python3-numpy python3-pil
