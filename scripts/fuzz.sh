#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in a
# build folder of their own, replays the regression inputs of tests/data, then
# runs every target over its seed corpus and on for a bounded time, all in
# parallel. Fails when any target crashes, leaks, hangs or exceeds its memory.
#
#   scripts/fuzz.sh [TARGET...]   the targets to run (default: all)
#   FUZZ_SECONDS   time per target after the corpus (default 60)
#   FUZZ_BUILD     build folder (default build-fuzz-ci)
#
# The differential target holds the engine to the plain steps of the engine
# tests: the same model, options and answers must give the same consultation.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz-ci}
work=$build/fuzz-run

# Target and the largest input it is given.
# Targets that read rule texts get the language's words to mutate with.
declare -A dictionary=([compiler]=tests/fuzz/rules.dict [consult]=tests/fuzz/rules.dict [lint]=tests/fuzz/rules.dict
  [differential]=tests/fuzz/rules.dict)
declare -A max_len=(
  [kbfile]=8192
  [compiler]=12000
  [renumber]=4096
  [consult]=8192
  [differential]=4096
  [reports]=8192
  [modeltext]=8192
  [lint]=8192
  [dib]=8192
)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINFERO_CORE_ONLY=ON -DINFERO_FUZZ=ON >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
  for name in "${!max_len[@]}"; do
    [[ -f tests/fuzz/${name}_fuzzer.cpp ]] && targets+=("$name")
  done
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
rm -rf "$work"
mkdir -p "$work"

# Every run, replayed or fuzzed, is bounded in time and memory.
bounds=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024)

run_target() {
  local name=$1 binary=$build/tests/fuzz/fuzz_$1 out=$work/$1
  mkdir -p "$out/corpus"
  shopt -s nullglob
  local regressions=(tests/data/fuzz-regress-"$name"-*)
  if ((${#regressions[@]})); then
    "$binary" "${bounds[@]}" "${regressions[@]}" >"$out.regress.log" 2>&1 || return 1
  fi
  local dict=()
  [[ -n ${dictionary[$name]:-} ]] && dict=(-dict="${dictionary[$name]}")
  "$binary" "${dict[@]}" -max_total_time="$seconds" "${bounds[@]}" -max_len="${max_len[$name]}" \
    -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "tests/fuzz/corpus/$name" >"$out.log" 2>&1
}

declare -A pids
for name in "${targets[@]}"; do
  run_target "$name" &
  pids[$name]=$!
done
failed=0
for name in "${targets[@]}"; do
  if wait "${pids[$name]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' || true)
    echo "fuzz_$name: ok (${runs:-?} executions)"
  else
    failed=1
    echo "fuzz_$name: FAILED; log in $work/$name.log, inputs in $work/"
    tail -n 40 "$work/$name.regress.log" "$work/$name.log" 2>/dev/null || true
  fi
done
exit $failed
