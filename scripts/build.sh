#!/usr/bin/env bash
# Configures and builds one of the two build folders: scripts/build.sh [game|sanitize]
#   game      build/        optimised; what play.sh runs and the first test pass uses
#   sanitize  build-asan/   AddressSanitizer and UndefinedBehaviorSanitizer
# Two clean builds must fit a CI run on a 2-core machine, so neither carries full debug
# information: the optimised one has none, the sanitizer one line tables for its reports.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-game}" in
  game) dir=build; options=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1) ;;
  sanitize) dir=build-asan; options=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" -DZELTO_SANITIZE=ON) ;;
  *) echo "usage: scripts/build.sh [game|sanitize]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" "${options[@]}" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)"
