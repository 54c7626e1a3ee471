#!/bin/bash
# Runs the game's benchmarks against the bare SDL programs on two cores and prints the ratios:
#   scripts/bench.sh [BUILD_DIR]     (default: build; configure and build it first)
# Without a display of its own it starts a virtual X server for the run. Not for CI: it takes a
# minute and its figures depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target zelto zelto_bench zelto_bare_first_frame zelto_bare_paced_loop -j6 >/dev/null
xvfb=""
if [ -z "${DISPLAY:-}" ]; then
    exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ xvfb <&3
    read -r display <&3
    export DISPLAY=":$display"
fi
trap '[ -n "$xvfb" ] && kill "$xvfb"' EXIT
taskset -c 0,1 python3 bench/StartupMemoryIdle.py --build "$build"
