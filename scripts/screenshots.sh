#!/usr/bin/env bash
# Store screenshots: every scene a store page shows, drawn headless through the software renderer,
# in every language at two phone sizes and a tablet's, or only in the languages and sizes asked for:
#   scripts/screenshots.sh [--lang TAG]... [--size WxH]... [OUT_DIR]     (OUT_DIR default shots/)
# A relative OUT_DIR is taken from the folder the script is run in. Pictures are named
# LANG-SCENE-WxH.png.
set -euo pipefail
usage() { sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
options=()
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --lang|--size) [ $# -ge 2 ] || usage; options+=("$1" "$2"); shift 2 ;;
    --lang=*|--size=*) options+=("$1"); shift ;;
    -*) usage ;;
    *) [ -z "$out" ] || usage; out="$1"; shift ;;
  esac
done
# Resolved before the script moves to the checkout to build there.
out="$(realpath -m -- "${out:-shots}")"
cd "$(dirname "$0")/.."
scripts/build.sh play > /dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec python3 tools/screenshots.py --binary build/zelto --out "$out" ${options[@]+"${options[@]}"}
