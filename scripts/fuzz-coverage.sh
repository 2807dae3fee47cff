#!/usr/bin/env bash
# How much of each reader the fuzz corpora reach: builds the replay programs with clang's
# source-based coverage (build-fuzz-coverage), replays each target's seeds and what scripts/fuzz.sh
# has found (build-fuzz/corpus/<name>), and prints the functions, lines and branches covered in
# each of the project's source files that a target reaches. FUZZ_TARGETS="a b" picks targets; for
# one file's functions: llvm-cov report BINARY -instr-profile=PROFDATA -path-equivalence=BUILD/..,CHECKOUT
# -show-functions FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
# clang with its profile runtime, llvm-cov and llvm-profdata
scripts/setup.sh clang libclang-rt-dev llvm
build=build-fuzz-coverage
targets=${FUZZ_TARGETS:-$(ls tests/fuzz/corpus)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s_replay ' $targets)

# ccache with CCACHE_BASEDIR records the sources as "<build>/../src/...": read them as the checkout's.
same_paths="-path-equivalence=$PWD/$build/..,$PWD"
mkdir -p "$build"/profiles
failed=0
for name in $targets; do
  inputs=(tests/fuzz/corpus/"$name")
  [ -d build-fuzz/corpus/"$name" ] && inputs+=(build-fuzz/corpus/"$name")
  # A replay that fails (a finding, or an input that a fuzzer running meanwhile has just replaced) is
  # shown, the other targets are still measured, and the script fails at the end.
  rm -f "$build/profiles/$name.profraw"
  if ! LLVM_PROFILE_FILE="$build/profiles/$name.profraw" "$build"/bin/fuzz_"$name"_replay "${inputs[@]}" \
      >"$build/profiles/$name.log" 2>&1; then
    echo "fuzz-coverage: the replay of $name failed:"
    tail -4 "$build/profiles/$name.log" | sed 's/^/  /'
    failed=1
  fi
  # A replay stopped by a crash writes no profile.
  [ -f "$build/profiles/$name.profraw" ] || continue
  llvm-profdata merge -o "$build/profiles/$name.profdata" "$build/profiles/$name.profraw"
  echo "== $name ($(find "${inputs[@]}" -type f | wc -l) inputs)"
  # The files with at least one function run; the others are only linked in.
  llvm-cov report "$build"/bin/fuzz_"$name"_replay -instr-profile="$build/profiles/$name.profdata" "$same_paths" \
    -ignore-filename-regex='(tests/fuzz/|_autogen/|/usr/)' -show-region-summary=false |
    awk 'NR == 1 || ($1 != "TOTAL" && $1 !~ /^-/ && $2 > $3)'
done
exit "$failed"
