#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60) in the fuzz build: clang, libFuzzer, address
# and undefined-behaviour sanitizers. A target starts from its seeds (tests/fuzz/corpus/<name>) and
# keeps the inputs that reach new code in build-fuzz/corpus/<name>. An input that breaks a property,
# trips a sanitizer or hangs is saved in build-fuzz/findings/<name>/ and fails the run: add it to
# the seeds once the reader is mended, so that every build replays it.
#   FUZZ_JOBS=N          targets run N at a time (default 1)
#   FUZZ_TARGETS="a b"   only these targets
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}

# clang and its libFuzzer
scripts/setup.sh clang libclang-rt-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

targets=${FUZZ_TARGETS:-$(cd build-fuzz/bin && ls fuzz_* | sed 's/^fuzz_//')}
mkdir -p build-fuzz/logs
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
  local name=$1 seeds=(tests/fuzz/corpus/"$1")
  # The project's own scenarios are seeds of the scenario reader too.
  [ "$name" = scenario ] && seeds+=(tests/scenarios)
  mkdir -p build-fuzz/corpus/"$name" build-fuzz/findings/"$name"
  # Inputs up to 16 KiB: many small inputs find more than a few long ones; the long seeds (a 64 KiB
  # first line, a 100 kB report line) are cut to that while fuzzing and replayed whole by the tests.
  if build-fuzz/bin/fuzz_"$name" -max_total_time="$seconds" -max_len=16384 -timeout=10 -use_value_profile=1 \
      -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$name"/ \
      build-fuzz/corpus/"$name" "${seeds[@]}" >build-fuzz/logs/"$name".log 2>&1; then
    echo "fuzz $name: $(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[^ ]+' build-fuzz/logs/"$name".log | tail -1)," \
      "$(grep -Eo 'stat::number_of_executed_units: [0-9]+' build-fuzz/logs/"$name".log | grep -Eo '[0-9]+$') runs"
  else
    echo "fuzz $name: FAILED, see build-fuzz/logs/$name.log and build-fuzz/findings/$name/"
    grep -E 'property broken|ERROR: |SUMMARY: ' -A2 build-fuzz/logs/"$name".log | head -8 | sed 's/^/  /'
    return 1
  fi
}
export -f run_target
export seconds

# xargs reports a failed target by its own status; every target runs either way.
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target {}'
