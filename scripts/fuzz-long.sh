#!/usr/bin/env bash
# Runs every fuzz target for a long time, all side by side: clang's coverage-guided libFuzzer
# builds (AddressSanitizer + UndefinedBehaviorSanitizer), each growing its own corpus in
# build-fuzz-long/corpus/TARGET from the seeds and what earlier runs found.
#   scripts/fuzz-long.sh [SECONDS [SEED]]                    (default 600 s, seed 1)
# With BLIND=1, the blind replay-and-mutate driver in a GCC sanitizer build instead:
#   BLIND=1 scripts/fuzz-long.sh [RUNS [PLAY_RUNS [SEED]]]   (default 200000, 5000, 1)
# A failing input is written to build-fuzz-long/crash-*; run the target on that one file to
# see the fault again, fix it, and keep the file under fuzz/corpus/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=/tmp
[ -d /dev/shm ] && tmp=/dev/shm
if [ "${BLIND:-0}" = 1 ]; then
  dir=build-fuzz-long-blind
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREDIZ_SANITIZE=ON > /dev/null
else
  dir=build-fuzz-long
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DREDIZ_FUZZ=ON > /dev/null
fi
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target fuzz_all
seeds=$dir/fuzz-seeds
# shellcheck source=scripts/fuzz-corpus.sh
. scripts/fuzz-corpus.sh  # (the script runs from the root)
export REDIZ_FUZZ_GAME_DATA=$PWD/$seeds TMPDIR=$tmp
pids=()
for t in "${targets[@]}"; do
  if [ "${BLIND:-0}" = 1 ]; then
    n=${1:-200000}
    [ "$t" = play ] && n=${2:-5000}
    # shellcheck disable=SC2086
    LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp "$dir/fuzz/fuzz_$t" -runs="$n" -seed="${3:-1}" -crash_dir="$PWD/$dir" \
      ${corpus[$t]} > "$dir/fuzz-$t.log" 2>&1 &
  else
    # libFuzzer takes folders as a corpus: the seed files go into the target's own folder.
    grown=$dir/corpus/$t
    mkdir -p "$grown"
    for s in ${corpus[$t]}; do
      if [ -d "$s" ]; then cp -n "$s"/* "$grown"/ 2>/dev/null || true
      elif [ -f "$s" ]; then cp -n "$s" "$grown/seed-$(basename "$(dirname "$s")")-$(basename "$s")"
      fi
    done
    "$dir/fuzz/fuzz_$t" -max_total_time="${1:-600}" -seed="${2:-1}" -timeout=60 -print_final_stats=1 \
      -artifact_prefix="$PWD/$dir/" "$grown" > "$dir/fuzz-$t.log" 2>&1 &
  fi
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do wait "${pids[$i]}" || status=1; done
for t in "${targets[@]}"; do
  echo "$t: $(grep -E 'DONE|no fault|Done [0-9]+ runs' "$dir/fuzz-$t.log" | tail -n 2 | tr '\n' ' ')"
done
ls "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* 2>/dev/null && status=1
exit $status
