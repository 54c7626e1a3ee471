#!/usr/bin/env bash
# Installs what rebuilding and checking the game's font subsets needs: fontTools and the full Noto
# fonts they are cut from. The game's own build never needs these; it uses the committed subsets.
set -euo pipefail

packages=(python3 python3-fonttools fonts-noto-core fonts-noto-cjk)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
