#!/usr/bin/env bash
# Configures and builds one of the two build folders (presets in CMakePresets.json):
#   scripts/build.sh game               build/       the shipped game at -O2, and the tests
#   scripts/build.sh sanitize           build-asan/  AddressSanitizer and UndefinedBehaviorSanitizer
#                                                    under clang, the tests and the fuzz targets
#   scripts/build.sh fuzz               build-asan/  the fuzz targets only (scripts/fuzz.sh)
#   scripts/build.sh play               build/       only the game, without the tests
# Two clean builds must fit a CI run on a 2-core machine: both are unity builds, neither carries
# full debug information (the sanitizer one has line tables for its reports), and the test code
# itself builds unoptimised beside the optimised game (CMakeLists.txt). The sanitizer tests and the
# fuzz targets share one build: the engine and the game compiled once, with the coverage the fuzzer
# steers by, which the tests link as well and leave unused.
# Under CI (CI=true) a compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-game}"
options=(-DZELTO_WERROR="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)")
targets=()
case "$mode" in
  game) preset=game; options+=(-DBUILD_TESTING=ON) ;;
  sanitize) preset=sanitize; options+=(-DBUILD_TESTING=ON) ;;
  fuzz) preset=sanitize; options+=(-DBUILD_TESTING=ON); targets=(fuzz_all) ;;
  play) preset=game; options+=(-DBUILD_TESTING=OFF); targets=(zelto) ;;
  *) echo "usage: scripts/build.sh [game|sanitize|fuzz|play]" >&2; exit 2 ;;
esac
dir=$([ "$preset" = sanitize ] && echo build-asan || echo build)
mkdir -p "$dir"
# A folder configured before the presets used another generator, or before the sanitizer build
# moved to clang another compiler: start its configuration afresh.
if [ -f "$dir/CMakeCache.txt" ] && { ! grep -q "^CMAKE_GENERATOR:INTERNAL=Ninja$" "$dir/CMakeCache.txt" ||
     { [ "$preset" = sanitize ] && ! grep -Eq "^CMAKE_CXX_COMPILER:[A-Z]+=(.*/)?clang\\+\\+-16$" "$dir/CMakeCache.txt"; }; }; then
  options+=(--fresh)
fi
cmake --preset "$preset" "${options[@]}" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
