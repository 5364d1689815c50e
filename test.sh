#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a plain build and in
# an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --dev
jobs=$(nproc)
status=0
for variant in plain asan; do
  dir=build-test-$variant
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [ $variant = asan ] && flags+=(-DREDIZ_SANITIZE=ON)
  echo "=== $variant build"
  cmake -S . -B "$dir" "${flags[@]}" > /dev/null
  cmake --build "$dir" -j"$jobs"
  echo "=== $variant tests"
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure || status=1
done
exit $status
