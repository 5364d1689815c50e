#!/usr/bin/env bash
# Installs what is missing; checks the format of the lines changed since the branch left main
# and the subjects of its commits (scripts/check-format.sh, check-commits.sh); then builds and
# runs every test with both compilers: a plain GCC build, whose sources clang-tidy also reads
# for common faults (scripts/tidy.sh), a GCC AddressSanitizer + UndefinedBehaviorSanitizer
# build, and a clang build, whose programs must also agree with the plain GCC build's to the
# byte; then clang's libFuzzer builds of the fuzz targets run for a short, fixed number of
# runs; last, the browser build, made with the plain build's tools and data, is tested in
# headless Chromium against the plain build's programs.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --dev
jobs=${JOBS:-$(nproc)}  # JOBS=N to share the machine
# The programs' language follows the session's locale: every test sees the same one.
export LC_ALL=C.UTF-8
status=0
start=$SECONDS
echo "=== format of the changed lines, subjects of the new commits"
scripts/check-format.sh || status=1
scripts/check-commits.sh || status=1
for variant in plain asan clang libfuzzer; do
  dir=build-test-$variant
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  targets=()
  tests=()
  case $variant in
    asan) flags+=(-DREDIZ_SANITIZE=ON) ;;
    clang) flags+=(-DCMAKE_CXX_COMPILER=clang++ -DREDIZ_COMPARE_WITH="$PWD/build-test-plain") ;;
    libfuzzer)
      flags+=(-DCMAKE_CXX_COMPILER=clang++ -DREDIZ_FUZZ=ON)
      targets=(--target fuzz_all)
      tests=(-L libfuzzer) ;;
  esac
  echo "=== $variant build"
  cmake -S . -B "$dir" "${flags[@]}" > /dev/null
  cmake --build "$dir" -j"$jobs" "${targets[@]}"
  echo "=== $variant tests"
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure "${tests[@]}" || status=1
  if [ $variant = plain ]; then
    echo "=== clang-tidy"
    JOBS=$jobs scripts/tidy.sh "$dir" || status=1
  fi
done
echo "=== web build"
web=build-test-web
# The compiler's JavaScript tools need Debian's node modules, outside this node's own path.
if NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=Release -DREDIZ_TESTS=OFF \
     -DREDIZ_NATIVE_BUILD="$PWD/build-test-plain" > /dev/null &&
   NODE_PATH=/usr/share/nodejs cmake --build "$web" -j"$jobs"; then
  echo "=== web tests"
  tests/web/run_browser_tests.sh "$web/site" build-test-plain || status=1
else
  echo "the web build failed"
  status=1
fi
echo "=== all builds and tests in $((SECONDS - start)) s"
exit $status
