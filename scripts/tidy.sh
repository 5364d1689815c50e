#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: bugprone, clang-analyzer, performance) over the programs' and
# tools' sources, as a build compiles them, and fails on any finding.
#   scripts/tidy.sh [BUILD_DIR] [FILE_REGEX]
# BUILD_DIR (default build) is a configured and built GCC or clang build: its
# compile_commands.json names the flags, and the build has made the generated headers.
# FILE_REGEX (a Python regular expression on the full path) narrows the files. JOBS=N
# (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build}" && pwd)
# Every source of the programs and tools: all but the tests, benchmarks, fuzz targets and
# what a build folder (build*) makes.
files=${2:-"^$root/(?!tests/|bench/|fuzz/|build)"}
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$runner" ]; then
  echo "tidy: run-clang-tidy is missing (Debian's clang-tidy; tools/install-deps.sh --dev)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build has no compile_commands.json; configure and build it first" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# GCC's build turns literals into Shift-JIS with -fexec-charset=CP932, which clang does not
# know; the checks do not depend on the literals' bytes, so they read the sources as UTF-8.
sed -e 's/ -fexec-charset=CP932//g' -e 's/ -finput-charset=UTF-8//g' \
  "$build/compile_commands.json" > "$work/compile_commands.json"
# Our headers are judged too (SDL's, included with -I, are not ours).
"$runner" -p "$work" -j "${JOBS:-4}" -quiet -extra-arg=-Wno-unknown-warning-option \
  -header-filter="^$root/" "$files" \
  > "$work/out" 2>&1 || true
# The findings, without the runner's progress lines and colours.
sed 's/\x1b\[[0-9;]*m//g' "$work/out" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sort -u \
  > "$work/findings" || true
if [ -s "$work/findings" ]; then
  sed 's/\x1b\[[0-9;]*m//g' "$work/out" | grep -v -E '^(clang-tidy|[0-9]+ warnings? generated|Suppressed|Use -header-filter|Enabled checks|Running|Applying)' || true
  echo "tidy: $(wc -l < "$work/findings") findings" >&2
  exit 1
fi
echo "tidy: no findings"
