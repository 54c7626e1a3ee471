#!/usr/bin/env bash
# The game on the phone's processor: cross-builds the game and its tests for arm64 Linux (preset
# arm64, build-arm64/), runs the tests under qemu's user-mode emulation, and plays one scripted
# game on this machine's build and on the arm64 one, whose trace, dumps and prefs.json must agree
# byte for byte (tools/cross_trace.py).
#   scripts/test-arm64.sh           every game and engine test, then the scripted game
#   scripts/test-arm64.sh --quick   the scripted game and the game's rules tests only
#   scripts/test-arm64.sh --trace   the scripted game only (what CI runs: it builds the game alone)
#   scripts/test-arm64.sh --install installs what the others need, and nothing else
# Installs what is missing first. Under CI (CI=true) a compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=all
case "${1:-}" in
  "") ;;
  --quick) mode=quick ;;
  --trace) mode=trace ;;
  --install) mode=install ;;
  *) echo "usage: scripts/test-arm64.sh [--quick|--trace|--install]" >&2; exit 2 ;;
esac

# The cross compiler, the emulator, and the arm64 libraries through multiarch. SDL_mixer's arm64
# -dev package would bring its MIDI support's sound-server headers, which cannot be installed
# beside this machine's: its runtime library is enough (cmake/aarch64-linux-gnu/SDL2_mixer.pc),
# with the header of this machine's -dev package, which install-deps.sh installs. Mesa's GL and
# EGL drivers for the still layers' tests, which draw on GL with no display.
scripts/install-deps.sh g++-aarch64-linux-gnu qemu-user-static \
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-2.0-0:arm64 \
  libcurl4-openssl-dev:arm64 libgtest-dev:arm64 libegl-mesa0:arm64 libgl1-mesa-dri:arm64
[ "$mode" = install ] && exit 0

# No display and no sound device on a build machine: SDL's dummy drivers. The two games of the
# comparison run in this one environment (the device language in the trace follows the locale).
if [ "${CI:-}" = "true" ] || [ -z "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fi

# The reference game: this machine's, from its build folder as it is configured, else the game alone.
if [ -f build/build.ninja ]; then
  cmake --build build -j "$(nproc)" --target zelto
else
  scripts/build.sh play
fi

options=(-DBUILD_TESTING=ON -DZELTO_WERROR="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)")
cmake --preset arm64 "${options[@]}" > build-arm64.configure.log 2>&1 ||
  { cat build-arm64.configure.log; exit 1; }
targets=()
[ "$mode" = quick ] && targets=(--target zelto zelto_tests)
[ "$mode" = trace ] && targets=(--target zelto)
cmake --build build-arm64 -j "$(nproc)" "${targets[@]}"

jobs=$(( $(nproc) < 4 ? 4 : $(nproc) ))
if [ "$mode" = all ]; then
  (cd build-arm64 && ctest --output-on-failure -j "$jobs")
elif [ "$mode" = quick ]; then
  # The rules of the game, its layout and hit testing, the saved game and the score records: what
  # a difference of processor would change in play. The shards of zelto_tests run those suites
  # only; a filter that matched no test would leave every shard empty, so that fails the run.
  suites=(BoardRules LineClear PieceCatalogue Geometry UiSpace GameSceneTest DropSweepTest Gameplay Random
          ClearFlights Cases/ScoreRecordAtGameOver Scores/ScoreManagerGameOver ScoreManagerLoad
          ScoreManagerWeekOfYear PeriodTurn StoredDataTest Utf16 JsonRead)
  filter=""
  for suite in "${suites[@]}"; do filter+="$suite.*:$suite/*:"; done
  filter=${filter%:}
  emulator=$(sed -n 's/^ZELTO_QEMU_AARCH64:[A-Z]*=//p' build-arm64/CMakeCache.txt)
  listed=$("$emulator" build-arm64/zelto_tests --gtest_list_tests --gtest_filter="$filter" | grep -c '^  ' || true)
  [ "$listed" -gt 0 ] || { echo "the rules' filter matches no test" >&2; exit 1; }
  echo "$listed tests of the game's rules under emulation"
  (cd build-arm64 && GTEST_FILTER="$filter" ctest --output-on-failure -j "$jobs" -R '^zelto_tests[.]')
fi

python3 tools/cross_trace.py --reference build/zelto --candidate build-arm64/zelto-emulated
