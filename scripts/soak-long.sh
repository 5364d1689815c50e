#!/usr/bin/env bash
# The long soak: computer-only play on the shipped scenario over many seeds and years in an
# AddressSanitizer + UndefinedBehaviorSanitizer build, with the rules' ranges checked and the
# saved game round-tripped after every month.
#   scripts/soak-long.sh [SEEDS [YEARS]]    (default 64 seeds, 300 years)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-64}
years=${2:-300}
dir=build-soak-long
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREDIZ_SANITIZE=ON > /dev/null
cmake --build "$dir" -j"$(nproc)" --target test_game game_data
REDIZ_SOAK_SEEDS=$seeds REDIZ_SOAK_YEARS=$years LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp \
  "$dir/tests/test_game" --gtest_filter='Soak.*'
