#!/usr/bin/env bash
# Checks that the C++ lines a change adds or alters follow .clang-format; lines nobody touched
# are left as they are, so the tree is never reformatted as a whole.
#   scripts/check-format.sh [BASE]
# The change is the working tree against BASE: by default the point where this branch left
# main, or the previous commit when on main itself. Prints the edits clang-format wants and
# fails when there are any; outside a git clone (an unpacked source tarball) it has nothing
# to compare and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(git rev-parse --show-toplevel 2> /dev/null)" != "$PWD" ]; then
  echo "check-format: not a git clone, nothing to check"
  exit 0
fi
formatter=$(command -v clang-format-diff-14 || command -v clang-format-diff || true)
if [ -z "$formatter" ]; then
  echo "check-format: clang-format-diff is missing (Debian's clang-format; tools/install-deps.sh --dev)" >&2
  exit 2
fi
base=${1:-$(scripts/change-base.sh)}
if [ -z "$base" ]; then
  echo "check-format: nothing to compare with (one commit, or a merge on main)"
  exit 0
fi
wanted=$(git diff -U0 --no-color --no-ext-diff "$base" -- '*.cpp' '*.h' | "$formatter" -p1 -style=file)
if [ -n "$wanted" ]; then
  printf '%s\n' "$wanted"
  echo "check-format: the changed lines above differ from .clang-format (since $base);" \
       "'git diff -U0 $base | $(basename "$formatter") -p1 -i' applies it" >&2
  exit 1
fi
echo "check-format: changed lines follow .clang-format (since $base)"
