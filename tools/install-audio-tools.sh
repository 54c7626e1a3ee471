#!/bin/sh
# Installs what tools/make_audio.py needs to rebuild content/audio/. Building or playing the game
# does not need any of it: the generated clips are committed.
set -eu

packages="python3 python3-numpy fluidsynth fluid-soundfont-gm vorbis-tools sox"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
