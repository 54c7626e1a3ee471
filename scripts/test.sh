#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer, the audio measures, the crash soak and the fuzz
# targets. Exits non-zero on any failure.
#
# After the normal build the rest runs in lanes side by side, each a chain of stages that stops at
# its first failure. Many tests mostly wait (the HTTP tests' time limits, the score server's Redis
# processes), so on a machine of two cores a build beside them uses what they leave; the builds run
# niced, so that the tests' own timing stays much as it would be alone. The fuzz targets take each
# core a lane leaves, once the sanitizer build is there. Each lane's log is printed when it ends,
# and a table of every stage's time ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."
# A JDK for the Java bridge's tests only: the game itself neither builds nor plays with it. NumPy
# and SciPy for the audio measures of the clips. All installed here, so that no lane installs
# packages beside another.
scripts/install-deps.sh openjdk-17-jdk-headless python3-numpy python3-scipy
# Groovy to parse the Android app's Gradle files; LLVM's C++ library, which the phone's toolchain
# ships, for the code that takes a path of its own there.
scripts/install-deps.sh groovy libc++-dev libc++abi-dev
# The arm64 libraries come through multiarch, which may bring this machine's own libraries up to
# their versions: done before any test runs, not beside them.
scripts/test-arm64.sh --install

# No display and no sound device on a build machine: SDL's dummy drivers.
if [ "${CI:-}" = "true" ] || [ -z "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fi

logs=$(mktemp -d)
run_start=${EPOCHREALTIME/./}

# stage NAME COMMAND...: runs the command with errexit in force (in a child, so that no `||` around
# it switches errexit off) and notes its wall time, its start in the run and its status in the
# table: which stages ran beside which.
stage() {
  local name=$1 start=${EPOCHREALTIME/./} status=0
  shift
  "$@" &
  wait $! || status=$?
  local tenths=$(( (${EPOCHREALTIME/./} - start) / 100000 )) from=$(( (start - run_start) / 100000 ))
  printf '%-34s %5d.%d s  from %4d.%d s  %s\n' "$name" $((tenths / 10)) $((tenths % 10)) $((from / 10)) $((from % 10)) \
    "$([ $status -eq 0 ] && echo passed || echo "FAILED ($status)")" >> "$logs/stages"
  return $status
}

# tested NAME FOLDER... [--sources PATH...] -- COMMAND...: a stage of tests, which a run outside CI
# leaves out when its inputs are byte for byte those of its last pass in this checkout: every file
# of the repository (or only those under the paths after --sources, for a stage that reads no
# other) and the executables of the build folders it tests, among the rest that
# scripts/inputs-digest.sh names. A game file touched but not changed is compiled again to the same
# bytes and leaves them all as they were; an edit that changes what is built does not. CI (CI=true)
# and ZELTO_RERUN=1 run every stage.
tested() {
  local name=$1 folders=() inputs="" sources=""
  shift
  while [ "$1" != -- ]; do folders+=("$1"); shift; done
  shift
  local stamp="build/.passed/${name// /-}"
  if [ "${CI:-}" != true ] && [ "${ZELTO_RERUN:-}" != 1 ]; then
    inputs=$(scripts/inputs-digest.sh "${folders[@]}") || inputs=""
    sources=$(scripts/inputs-digest.sh) || inputs=""
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$inputs" ]; then
      printf '%-34s %9s  %14s  %s\n' "$name" - "" "skipped: its inputs are those of its last pass" >> "$logs/stages"
      return 0
    fi
  fi
  stage "$name" "$@" || return
  # A pass counts only if no file of the repository changed on the way. Nothing rebuilds the
  # folders meanwhile, but a test may add to them (the installed game's copy), so the pass is
  # noted for the folders as they are now, which the next run starts from.
  if [ -n "$inputs" ] && [ "$(scripts/inputs-digest.sh)" = "$sources" ]; then
    inputs=$(scripts/inputs-digest.sh "${folders[@]}") || return 0
    mkdir -p "${stamp%/*}"
    echo "$inputs" > "$stamp"
  fi
}

# Some tests mostly wait, so run a few more than the cores.
jobs=$(( $(nproc) < 4 ? 4 : $(nproc) ))
# CMake builds the Java bridge's tests only where it finds the JDK: a run without them is no pass.
require_jni_tests() {
  (cd "$1" && ctest -N -R '^zelto_jni_tests[.]' | grep '^Total Tests: [1-9]' >/dev/null) ||
    { echo "$1: CMake found no JDK, so the Java bridge's tests are missing" >&2; exit 1; }
}
run_tests() {  # build folder
  require_jni_tests "$1"
  (cd "$1" && ctest --output-on-failure -j "$jobs")
}
# Every clip carries on a phone's speaker and no song drifts off zero. The tools name Debian's
# Python on their first line, which has NumPy and SciPy.
audio_measures() {
  tools/test_measure_audio.py
  tools/measure_audio.py > /dev/null
}
sanitizer_tests() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer  # file and line in the reports
  run_tests build-asan
}

# The lanes. A later stage joins one of them, or comes as a lane of its own in `lanes` below.
normal_lane() {
  tested "tests" build -- run_tests build
  tested "audio measures" --sources tools content/audio scripts/test.sh -- audio_measures
  tested "crash soak" build -- python3 tools/crash_soak.py --runs 30 --binary build/zelto
}
# The sanitizer build holds the fuzz targets too, which take the cores the lanes leave once it is built.
sanitizer_lane() {
  stage "sanitizer build" nice scripts/build.sh sanitize
  touch "$logs/sanitizer-built"
  tested "sanitizer tests" build-asan -- sanitizer_tests
}
# The scripted game on the phone's processor, compared byte for byte with this machine's. Its
# tests under emulation take longer than CI's budget leaves: scripts/test-arm64.sh runs them.
arm64_lane() {
  tested "arm64 scripted game" build -- nice scripts/test-arm64.sh --trace
}
# A stage to come joins a lane here, or comes as one of its own.
lanes=(normal_lane sanitizer_lane arm64_lane)

summary() {
  echo "== stages"
  cat "$logs/stages"
}
trap 'summary; rm -rf "$logs"' EXIT

# Every lane needs the game, the tests of the normal build and the crash soak its executable.
stage "build" scripts/build.sh game

# The fuzz targets take the cores that the lanes leave, once the sanitizer build holds them: a lane
# still running keeps a core, and is pinned to the cores kept; each target is pinned to a core of
# its own (scripts/fuzz.sh). A target's budget is time: on a core shared with a lane it would try a
# fraction of the inputs. Should the fuzzing end first, the lanes have every core again.
# The file is handed to the fuzzing alone: in the other stages' environment it would be an input
# that differs in every run.
cores=($(/usr/bin/python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))'))
fuzz_cores_file=$logs/fuzz-cores
fuzz_lane() {
  tested "fuzz targets" build-asan -- env FUZZ_CORES_FILE="$fuzz_cores_file" scripts/fuzz.sh --ci
}
pin_tree() {  # cores pid: the process, its threads and the processes it started
  taskset -a -c -p "$1" "$2" > /dev/null 2>&1 || return 0
  local child
  for child in $(ps -o pid= --ppid "$2"); do pin_tree "$1" "$child"; done
}
pin_lanes() {  # cores (a list as taskset takes it)
  local pid
  for pid in "${!lane_of[@]}"; do pin_tree "$1" "$pid"; done
}
fuzzing=""  # the fuzz lane: its process while it runs, "ended" after
shared=-1   # how many cores the lanes kept when they were last shared out
share_cores() {
  local kept=${#lane_of[@]}
  [ -f "$logs/sanitizer-built" ] && [ "$fuzzing" != ended ] && [ "$kept" -lt ${#cores[@]} ] && [ "$kept" -ne "$shared" ] ||
    return 0
  shared=$kept
  echo "${cores[@]:kept}" > "$fuzz_cores_file.new"
  mv "$fuzz_cores_file.new" "$fuzz_cores_file"
  pin_lanes "$(IFS=,; echo "${cores[*]:0:kept}")"
  if [ -z "$fuzzing" ]; then
    fuzz_lane > "$logs/fuzz_lane.log" 2>&1 &
    fuzzing=$!
  fi
}

declare -A lane_of=()
for lane in "${lanes[@]}"; do
  "$lane" > "$logs/$lane.log" 2>&1 &
  lane_of[$!]=$lane
done
failed=()
ended() {  # pid lane: prints the lane's log and notes its status
  local status=0
  wait "$1" || status=$?
  echo "== $2: $([ $status -eq 0 ] && echo passed || echo "FAILED ($status)")"
  cat "$logs/$2.log"
  [ $status -eq 0 ] || failed+=("$2")
}
busy() {  # a lane runs, or the fuzz lane runs or is still to start
  [ ${#lane_of[@]} -gt 0 ] || [[ $fuzzing =~ ^[0-9]+$ ]] || { [ -z "$fuzzing" ] && [ -f "$logs/sanitizer-built" ]; }
}
while busy; do
  share_cores
  sleep 0.2
  running=" $(jobs -rp | tr '\n' ' ')"
  for pid in "${!lane_of[@]}"; do
    [[ $running == *" $pid "* ]] && continue
    ended "$pid" "${lane_of[$pid]}"
    unset "lane_of[$pid]"
  done
  if [[ $fuzzing =~ ^[0-9]+$ && $running != *" $fuzzing "* ]]; then
    ended "$fuzzing" fuzz_lane
    fuzzing=ended
    pin_lanes "$(IFS=,; echo "${cores[*]}")"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
