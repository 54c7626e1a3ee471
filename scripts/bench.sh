#!/bin/bash
# Prints every performance goal of the game against the bare SDL programs, in one run:
#   scripts/bench.sh [BUILD_DIR] [-- options of bench/PerformanceGoals.py]   (default build/)
# Every measured program runs on the cores of ZELTO_BENCH_CORES (default 6,7), the X server too.
# Without a display of its own it starts a virtual X server for the run. Not for CI: it takes a
# few minutes and its figures depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build="build"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build="$1"; shift; fi
[ "${1:-}" = "--" ] && shift
cores="${ZELTO_BENCH_CORES:-6,7}"
# The virtual X server, and Mesa's software rasteriser for its OpenGL.
scripts/install-deps.sh xvfb libgl1-mesa-dri
nice cmake --build "$build" --target zelto zelto_bench zelto_bare_first_frame zelto_bare_paced_loop zelto_frame_clock -j6 >/dev/null
xvfb=""
if [ -z "${DISPLAY:-}" ]; then
    exec 3< <(taskset -c "$cores" Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ xvfb <&3
    read -r display <&3
    export DISPLAY=":$display"
fi
trap '[ -n "$xvfb" ] && kill "$xvfb"' EXIT
python3 bench/PerformanceGoals.py --build "$build" --cores "$cores" "$@"
