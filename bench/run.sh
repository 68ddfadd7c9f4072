#!/usr/bin/env bash
# Builds infero-cli and the model generator, writes the benchmark models and
# times infero-cli against SWI-Prolog on each of them. Prints Markdown tables
# and keeps them in $OUT_DIR/results.md.
#
# Usage: bench/run.sh [MODEL...]       (default: every model; see make_models)
# Environment:
#   TIMEOUT=120            seconds a single run may take before it counts as "timeout"
#   SETTINGS="on:off ..."  short-circuit:depth pairs to consult with (default: all four)
#   SKIP_AFTER_TIMEOUT=1   once a model times out under a setting, don't run the
#                          larger models of its family under that setting (0: run them)
#   ENGINE_BENCH=1         also run each in-process benchmark of engine_bench
#   BUILD_DIR, OUT_DIR     where to build (default build-bench) and write (default bench/out)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${BUILD_DIR:-$repo/build-bench}
out=${OUT_DIR:-$here/out}
timeout_s=${TIMEOUT:-120}
settings=${SETTINGS:-"on:off on:on off:off off:on"}
skip_after_timeout=${SKIP_AFTER_TIMEOUT:-1}
engine_bench=${ENGINE_BENCH:-0}

for tool in swipl /usr/bin/time timeout cmake; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (apt-get install swi-prolog-nox time)" >&2; exit 1; }
done

# -O2: GCC 12 at -O3 reports a false -Wrestrict inside std::string in the core,
# and the build treats warnings as errors.
cmake -S "$repo" -B "$build" -DINFERO_CORE_ONLY=ON -DINFERO_BENCH=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
targets=(infero-cli make_models)
[[ $engine_bench == 1 ]] && targets+=(engine_bench)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null
cli=$build/infero-cli
# What was built: the commit, and whether the tree differed from it.
revision=$(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo "an unversioned tree")
git -C "$repo" diff --quiet HEAD -- src 2>/dev/null || revision+=" with changes to src/ not yet committed"

mkdir -p "$out"
"$build/bench/make_models" "$out" "$@" >"$out/models.txt"
mapfile -t models < <(cut -d: -f1 "$out/models.txt")

# measure STDOUT COMMAND...: runs the command under the timeout; sets
# m_status, m_seconds (wall clock) and m_rss (max resident set, MB).
measure() {
    local stdout=$1
    shift
    local start end
    start=$(date +%s%N)
    set +e
    /usr/bin/time -q -f "%M" -o "$out/time.txt" timeout -k 5 "$timeout_s" "$@" >"$stdout" 2>"$out/stderr.txt"
    m_status=$?
    set -e
    end=$(date +%s%N)
    m_seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    m_rss=$(awk 'END { printf "%.1f", $1 / 1024 }' "$out/time.txt")
}

# The time cell of the last measurement.
time_cell() {
    case $m_status in
        0) echo "$m_seconds" ;;
        124 | 137) echo "timeout (${timeout_s} s)" ;;
        *) echo "exit $m_status$(grep -a -m1 '^Report: ' "$out/stderr.txt" | sed 's/^Report: */: /')" ;;
    esac
}

# "count sum" of the decisions reached in an infero trail.
reached_in_trail() {
    # A run that reaches nothing is a result too, not a failure of grep.
    { grep -a '^Decision [0-9]* reached in rule [0-9]*:' "$1" || true; } | awk '{ c++; s += $2 } END { printf "%d %d\n", c, s }'
}

load_table="| Model | Decisions | Questions | Rules | infero-cli check (s) | RSS (MB) | swipl load (s) | RSS (MB) | swipl load + main (s) | RSS (MB) | Reached (count, sum) |
|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
consult_table="| Model | Short circuit | Depth | infero-cli consult (s) | RSS (MB) | Reached (count, sum) | Same as SWI-Prolog | Time / SWI-Prolog's load + main |
|---|---|---|---:|---:|---|---|---:|"
declare -A timed_out
failures=0

for model in "${models[@]}"; do
    rkb=$out/$model.rkb
    pl=$out/$model.pl
    read -r expected_count expected_sum <"$out/$model.expected"
    shape=$(grep "^$model:" "$out/models.txt" | sed -E 's/.*: ([0-9]+) decisions, ([0-9]+) questions, ([0-9]+) rules/\1 | \2 | \3/')

    measure /dev/null "$cli" check "$rkb"
    compile_cell="$(time_cell) | $m_rss"
    measure /dev/null swipl -q -t halt "$pl"
    load_cell="$(time_cell) | $m_rss"
    measure "$out/prolog.txt" swipl -q -g main -t halt "$pl"
    prolog_cell="$(time_cell) | $m_rss"
    prolog_seconds=""
    [[ $m_status == 0 ]] && prolog_seconds=$m_seconds
    prolog_result=$(tr -d '\n' <"$out/prolog.txt")
    if [[ $prolog_result != "$expected_count $expected_sum" ]]; then
        echo "run.sh: $model: SWI-Prolog reached '$prolog_result', the rules say '$expected_count $expected_sum'" >&2
        failures=$((failures + 1))
    fi
    load_table+=$'\n'"| $model | $shape | $compile_cell | $load_cell | $prolog_cell | ${prolog_result/ /, } |"

    for setting in $settings; do
        sc=${setting%%:*}
        depth=${setting##*:}
        key="${model%%-*}/$setting"
        if [[ $skip_after_timeout == 1 && -n ${timed_out[$key]:-} ]]; then
            consult_table+=$'\n'"| $model | $sc | $depth | not run: ${timed_out[$key]} timed out | | | | |"
            continue
        fi
        measure "$out/trail.txt" "$cli" consult "$rkb" --answers "$(cat "$out/$model.answers")" \
            --short-circuit "$sc" --depth "$depth" --trail -
        cell=$(time_cell)
        if [[ $m_status == 0 ]]; then
            infero_result=$(reached_in_trail "$out/trail.txt")
            same=yes
            if [[ $infero_result != "$prolog_result" ]]; then
                same="NO"
                failures=$((failures + 1))
            fi
            ratio=""
            [[ -n $prolog_seconds ]] && ratio=$(awk -v a="$m_seconds" -v b="$prolog_seconds" 'BEGIN { printf "%.2f", a / b }')
            consult_table+=$'\n'"| $model | $sc | $depth | $cell | $m_rss | ${infero_result/ /, } | $same | $ratio |"
        else
            [[ $m_status == 124 || $m_status == 137 ]] && timed_out[$key]=$model
            [[ $m_status == 124 || $m_status == 137 ]] || failures=$((failures + 1))
            consult_table+=$'\n'"| $model | $sc | $depth | $cell | $m_rss | | | |"
        fi
        echo "run.sh: $model short-circuit $sc depth $depth: $cell" >&2
    done
done

engine_table=""
if [[ $engine_bench == 1 ]]; then
    engine_table="| Benchmark | Time per iteration | Iterations |
|---|---:|---:|"
    mapfile -t benchmarks < <("$build/bench/engine_bench" --benchmark_list_tests)
    for name in "${benchmarks[@]}"; do
        measure "$out/engine.csv" "$build/bench/engine_bench" --benchmark_filter="^${name}\$" --benchmark_format=csv
        if [[ $m_status == 0 ]]; then
            row=$(grep -a "^\"$name\"," "$out/engine.csv" |
                awk -F, '{ if ($9 == "true") printf "failed: %s |", $10; else printf "%.3f %s | %s", $3, $5, $2 }')
        else
            row="$(time_cell) |"
        fi
        engine_table+=$'\n'"| $name | $row |"
        echo "run.sh: $name: $row" >&2
    done
fi

{
    echo "Measured $(date -u +%Y-%m-%d) on $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) CPUs;"
    echo "infero at $revision, $(swipl --version); timeout ${timeout_s} s per run."
    echo
    echo "$load_table"
    echo
    echo "$consult_table"
    if [[ -n $engine_table ]]; then
        echo
        echo "$engine_table"
    fi
} | tee "$out/results.md"

if [[ $failures != 0 ]]; then
    echo "run.sh: $failures runs failed or disagreed with SWI-Prolog" >&2
    exit 1
fi
