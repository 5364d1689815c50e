#!/usr/bin/env bash
# Measures the two fuzzing engines against each other over the same time: for every target,
# the runs a second and the edges reached by clang's libFuzzer build and by the blind driver
# (both in the same -DREDIZ_FUZZ=ON build: ASan, UBSan and libFuzzer's coverage counters);
# then the line and branch coverage of the game's sources that each engine's play inputs
# reach, replayed in a clang source-coverage build (llvm-cov).
#   scripts/fuzz-measure.sh [SECONDS [PLAY_SECONDS]]   (default 60 a target and engine, 300 for play)
# Figures go to build-fuzz-measure/figures.txt; libFuzzer's play corpus stays in
# build-fuzz-measure/libfuzzer/play.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
play_seconds=${2:-300}
jobs=${JOBS:-6}
dir=build-fuzz-measure
cov=build-fuzz-coverage
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DREDIZ_FUZZ=ON > /dev/null
cmake --build "$dir" -j"$jobs" --target fuzz_all
tmp=/tmp
[ -d /dev/shm ] && tmp=/dev/shm
export REDIZ_FUZZ_GAME_DATA=$PWD/$dir/fuzz-seeds TMPDIR=$tmp
# shellcheck source=scripts/fuzz-corpus.sh
. scripts/fuzz-corpus.sh  # (the script runs from the root)
run_pair() {  # one target, both engines side by side
  local t=$1 grown=$dir/libfuzzer/$t time=$seconds
  [ "$t" = play ] && time=$play_seconds
  rm -rf "$grown" && mkdir -p "$grown"
  for s in ${corpus[$t]}; do
    if [ -d "$s" ]; then cp "$s"/* "$grown"/ 2>/dev/null || true
    elif [ -f "$s" ]; then cp "$s" "$grown/seed-$(basename "$(dirname "$s")")-$(basename "$s")"
    fi
  done
  "$dir/fuzz/fuzz_$t" -max_total_time="$time" -seed=1 -timeout=60 -print_final_stats=1 \
    -artifact_prefix="$PWD/$dir/" "$grown" > "$dir/libfuzzer-$t.log" 2>&1 &
  # shellcheck disable=SC2086
  "$dir/fuzz/blind_$t" -max_total_time="$time" -seed=1 -crash_dir="$PWD/$dir" ${corpus[$t]} \
    > "$dir/blind-$t.log" 2>&1 &
  wait
}
for t in "${targets[@]}"; do run_pair "$t" & [ "$t" = picture ] && wait; done
wait
{
  echo "== ${seconds} s a target and engine (play ${play_seconds} s)"
  for t in "${targets[@]}"; do
    lf_runs=$(grep -oE 'stat::number_of_executed_units: +[0-9]+' "$dir/libfuzzer-$t.log" | grep -oE '[0-9]+$')
    lf_speed=$(grep -oE 'stat::average_exec_per_sec: +[0-9]+' "$dir/libfuzzer-$t.log" | grep -oE '[0-9]+$')
    lf_cov=$(grep -E 'DONE|INITED' "$dir/libfuzzer-$t.log" | tail -n 1 | grep -oE 'cov: [0-9]+' | grep -oE '[0-9]+')
    blind=$(tail -n 1 "$dir/blind-$t.log")
    echo "$t: libFuzzer $lf_runs runs, $lf_speed/s, $lf_cov edges | blind ${blind#*: }"
  done
} | tee "$dir/figures.txt"

# Source coverage of the play target's inputs, each engine's, in a build without sanitizers.
cmake -S . -B "$cov" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" > /dev/null
cmake --build "$cov" -j"$jobs" --target fuzz_play fuzz_seeds game_data
export REDIZ_FUZZ_GAME_DATA=$PWD/$cov/fuzz-seeds
blind_runs=$(grep -oE '[0-9]+ mutated runs' "$dir/blind-play.log" | grep -oE '^[0-9]+')
report() {  # name, then the fuzz_play arguments whose runs are measured
  local name=$1
  shift
  rm -f "$cov"/"$name"-*.profraw
  LLVM_PROFILE_FILE="$PWD/$cov/$name-%4m.profraw" "$cov/fuzz/fuzz_play" "$@" > /dev/null 2>&1
  llvm-profdata-14 merge -o "$cov/$name.profdata" "$cov"/"$name"-*.profraw
  local total
  total=$(llvm-cov-14 report "$cov/fuzz/fuzz_play" -instr-profile="$cov/$name.profdata" \
    -ignore-filename-regex='/(fuzz|tests|tools)/|/usr/|generated/' | grep '^TOTAL')
  echo "$name: $total"
}
{
  echo "== play, source coverage of the game (regions, functions, lines, branches: total missed cover)"
  report seeds -runs=0 fuzz/corpus/play
  report blind -runs="$blind_runs" -seed=1 fuzz/corpus/play
  report libfuzzer -runs=0 "$dir/libfuzzer/play"
} | tee -a "$dir/figures.txt"
