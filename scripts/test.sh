#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
# A JDK for the Java bridge's tests only: the game itself neither builds nor plays with it. NumPy
# and SciPy for the audio measures of the clips.
scripts/install-deps.sh openjdk-17-jdk-headless python3-numpy python3-scipy

# No display and no sound device on a build machine: SDL's dummy drivers.
if [ "${CI:-}" = "true" ] || [ -z "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fi

# Some tests mostly wait (time limits of the HTTP tests), so run a few more than the cores.
jobs=$(( $(nproc) < 4 ? 4 : $(nproc) ))
scripts/build.sh game
# CMake builds the Java bridge's tests only where it finds the JDK: a run without them is no pass.
require_jni_tests() {
  (cd "$1" && ctest -N -R '^zelto_jni_tests[.]' | grep '^Total Tests: [1-9]' >/dev/null) ||
    { echo "$1: CMake found no JDK, so the Java bridge's tests are missing" >&2; exit 1; }
}
require_jni_tests build
(cd build && ctest --output-on-failure -j "$jobs")
# Every clip carries on a phone's speaker and no song drifts off zero. The tools name Debian's
# Python on their first line, which has NumPy and SciPy.
tools/test_measure_audio.py
tools/measure_audio.py > /dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh sanitize
require_jni_tests build-asan
(cd build-asan && ctest --output-on-failure -j "$jobs")
python3 tools/crash_soak.py --runs 30 --binary build/zelto
scripts/fuzz.sh --ci  # the fuzz targets, 12 seconds each (build-fuzz/)
