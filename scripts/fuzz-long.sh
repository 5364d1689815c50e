#!/usr/bin/env bash
# Runs every fuzz target for many more mutations than the test command does, in an
# AddressSanitizer + UndefinedBehaviorSanitizer build, all targets side by side.
#   scripts/fuzz-long.sh [RUNS [PLAY_RUNS [SEED]]]    (default 200000, 5000, 1)
# A failing input is written to build-fuzz-long/crash-TARGET-HASH; run the target on that one
# file to see the fault again, fix it, and keep the file under fuzz/corpus/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200000}
play_runs=${2:-5000}
seed=${3:-1}
dir=build-fuzz-long
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREDIZ_SANITIZE=ON > /dev/null
cmake --build "$dir" -j"$(nproc)" --target fuzz_scenario fuzz_save fuzz_picture fuzz_battlefield \
  fuzz_key_script fuzz_play fuzz_seeds game_data
seeds=$dir/fuzz-seeds
data=$dir/data
tmp=/tmp
[ -d /dev/shm ] && tmp=/dev/shm
declare -A corpus=(
  [scenario]="fuzz/corpus/scenario $data/REDIZ.INI $seeds/REDIZ.INI"
  [save]="fuzz/corpus/save $seeds/rediz.sav"
  [picture]="fuzz/corpus/picture $data/rediz.cg2 $seeds/rediz.cg2"
  [battlefield]="fuzz/corpus/battlefield $data/rediz.map $seeds/rediz.map"
  [key_script]="fuzz/corpus/key_script"
  [play]="fuzz/corpus/play"
)
pids=()
for t in scenario save picture battlefield key_script play; do
  n=$runs
  [ $t = play ] && n=$play_runs
  # shellcheck disable=SC2086
  REDIZ_FUZZ_GAME_DATA=$PWD/$seeds TMPDIR=$tmp ASAN_OPTIONS=detect_leaks=0 \
    "$dir/fuzz/fuzz_$t" -runs="$n" -seed="$seed" -crash_dir="$PWD/$dir" ${corpus[$t]} \
    > "$dir/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do wait "${pids[$i]}" || status=1; done
for t in scenario save picture battlefield key_script play; do
  tail -n 1 "$dir/fuzz-$t.log"
done
ls "$dir"/crash-* 2>/dev/null && status=1
exit $status
