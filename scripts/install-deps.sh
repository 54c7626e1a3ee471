#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, and only those missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 openssl ca-certificates
  libegl-mesa0 libgl1-mesa-dri  # GL with no display, for the still layers' tests
  clang-16 libclang-rt-16-dev lld-16 llvm-16  # the sanitizer build and the fuzz targets; the symbolizer of their reports
  libcpp-httplib-dev libhiredis-dev libboost-dev redis-server redis-tools wrk
  "$@"
)

exec "$(dirname "$0")/install-packages.sh" "${packages[@]}"
