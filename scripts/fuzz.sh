#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, in the sanitizer build: build-asan/, clang, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each on its seed corpus in tests/fuzz/corpus/TARGET/.
#   scripts/fuzz.sh --build              only builds them
#   scripts/fuzz.sh --ci [TARGET...]     each target for 12 s on a core of its own, FUZZ_CI_SECONDS to
#                                        change (scripts/test.sh); outside CI, only the targets whose
#                                        inputs changed since their last pass
#   scripts/fuzz.sh --long [TARGET...]   each target for 10 minutes (FUZZ_SECONDS overrides), the
#                                        inputs it finds kept in build-asan/corpus/TARGET/
# A finding stops the run with the input saved and a sanitizer report or failed check on stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

targets=(prefs saved_game scores server_answer host_messages script scene)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer  # file and line in the reports

# The targets link the engine and the game the sanitizer tests run on, compiled once for both.
scripts/build.sh fuzz
[ "${1:-}" = --build ] && exit 0

# The game logs every bad input it meets; libFuzzer still reports on its own copy of stderr.
quiet=(-close_fd_mask=3)

# New inputs go to the first corpus folder: a scratch one in CI, so the committed seeds stay as
# they are. A finding is saved as build-asan/findings/TARGET-crash-... (or -leak-, -timeout-).
# The targets' data folders go there too (TMPDIR), in memory when the machine has a place for it.
scratch=$(if [ -d /dev/shm ]; then mktemp -d -p /dev/shm; else mktemp -d; fi)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
mkdir -p build-asan/findings
run() {  # target, first corpus folder, libFuzzer options...
  local target=$1 corpus=$2
  shift 2
  mkdir -p "$corpus"
  build-asan/fuzz/fuzz_"$target" "${quiet[@]}" -artifact_prefix="build-asan/findings/$target-" "$@" \
    "$corpus" "tests/fuzz/corpus/$target"
}

# Inputs too large to be worth mutating, each once, before any fuzzing: texts nested 30,000 levels
# deep, which overflow the stack wherever a reader lets them through.
replay() {  # target
  local dir="tests/fuzz/regressions/$1"
  [ -d "$dir" ] || return 0
  build-asan/fuzz/fuzz_"$1" "${quiet[@]}" "$dir"/* > "$scratch/$1.replay.log" 2>&1 \
    || { cat "$scratch/$1.replay.log"; echo "fuzz $1: a regression input fails again"; return 1; }
}

# Each target's time in CI, the same for all: a target whose inputs are slow to try (a saved game
# starts the game scene, a host message a fresh engine) gets fewer runs, not more time.
ci_seconds=${FUZZ_CI_SECONDS:-12}

# With its fixed seed, a target run again on the same executable, seeds, regression inputs and
# content would try the same inputs once more: a run outside CI (CI=true) leaves it out, unless
# ZELTO_RERUN=1. An edit to the game changes only the targets that link what it changed. The
# digest leaves out this run's own scratch paths.
target_inputs() {  # target
  env -u TMPDIR -u FUZZ_CORES_FILE scripts/inputs-digest.sh "build-asan/fuzz/fuzz_$1" \
    --sources "tests/fuzz/corpus/$1" "tests/fuzz/regressions/$1" content scripts/fuzz.sh
}
stamp_of() { echo "build-asan/.passed/fuzz-$1"; }

mode=${1:---ci}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && targets=("$@")
case "$mode" in
  --ci)
    # A time budget per target and a fixed seed keep the CI time steady. The targets run side by
    # side, each pinned to a core of its own for its whole time, as it would have alone, and as many
    # at a time as there are cores to take. Those are the cores listed in the file FUZZ_CORES_FILE
    # names, read again before each start so that it may grow while the targets run (scripts/test.sh
    # hands over the cores its lanes leave), else every core this process may use. Only a finding
    # prints the whole log.
    ci_target() {  # target core: its replay and its run, into its log; its status into its own file
      local status=0
      taskset -c -p "$2" "$BASHPID" > /dev/null
      { replay "$1" && run "$1" "$scratch/$1" -max_total_time="$ci_seconds" -seed=1; } > "$scratch/$1.log" 2>&1 || status=$?
      echo "$status" > "$scratch/$1.status"
    }
    own_cores=$(/usr/bin/python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')
    cores_to_take() {
      if [ -n "${FUZZ_CORES_FILE:-}" ]; then cat "$FUZZ_CORES_FILE"; else echo "$own_cores"; fi
    }
    declare -A core_of=()  # a running target's process: its core
    take_free_core() {  # sets core to one that no running target has, if there is one
      local running pid
      running=" $(jobs -rp | tr '\n' ' ')"
      for core in $(cores_to_take); do
        for pid in "${!core_of[@]}"; do
          [[ $running == *" $pid "* && ${core_of[$pid]} = "$core" ]] && continue 2
        done
        return 0
      done
      return 1
    }
    declare -A inputs_of=()  # a target to run outside CI: its inputs before its run
    for target in "${targets[@]}"; do
      if [ "${CI:-}" != true ] && [ "${ZELTO_RERUN:-}" != 1 ]; then
        inputs_of[$target]=$(target_inputs "$target") || inputs_of[$target]=""
        if [ -n "${inputs_of[$target]}" ] && [ "$(cat "$(stamp_of "$target")" 2>/dev/null)" = "${inputs_of[$target]}" ]; then
          echo skipped > "$scratch/$target.status"
          continue
        fi
      fi
      until take_free_core; do sleep 0.2; done
      ci_target "$target" "$core" &
      core_of[$!]=$core
    done
    wait
    failed=0
    for target in "${targets[@]}"; do
      status=$(cat "$scratch/$target.status")
      if [ "$status" = skipped ]; then
        echo "fuzz $target: skipped: its executable and inputs are those of its last pass"
      elif [ "$status" = 0 ]; then
        grep -E '^#[0-9]+[[:space:]]+DONE' "$scratch/$target.log" | sed "s/^/fuzz $target: /"
        # A pass counts only for the inputs it ran on, unchanged meanwhile.
        if [ -n "${inputs_of[$target]:-}" ] && [ "$(target_inputs "$target")" = "${inputs_of[$target]}" ]; then
          mkdir -p build-asan/.passed
          echo "${inputs_of[$target]}" > "$(stamp_of "$target")"
        fi
      else
        cat "$scratch/$target.log"
        failed=1
      fi
    done
    exit $failed ;;
  --long)
    # Every target gets its time even when an earlier one found something.
    failed=()
    for target in "${targets[@]}"; do
      echo "== fuzz $target"
      replay "$target" || { failed+=("$target"); continue; }
      run "$target" "build-asan/corpus/$target" -max_total_time="${FUZZ_SECONDS:-600}" -print_final_stats=1 \
        || failed+=("$target")
    done
    [ ${#failed[@]} -eq 0 ] || { echo "findings in: ${failed[*]} (see build-asan/findings/)" >&2; exit 1; } ;;
  *)
    echo "usage: scripts/fuzz.sh [--build|--ci|--long] [TARGET...]" >&2
    exit 2 ;;
esac
