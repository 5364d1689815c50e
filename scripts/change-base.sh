#!/usr/bin/env bash
# Prints the commit a change is measured from: the point where this branch left main, or the
# previous commit when on main itself (the commits that landed last). Prints nothing, and
# succeeds, outside a git clone of this tree or in a history of one commit. The checks of
# changed lines and of new commits share it.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(git rev-parse --show-toplevel 2> /dev/null)" = "$PWD" ] || exit 0
head=$(git rev-parse HEAD)
if git rev-parse -q --verify main > /dev/null && [ "$(git merge-base HEAD main)" != "$head" ]; then
  git merge-base HEAD main
elif git rev-parse -q --verify HEAD~1 > /dev/null; then
  git rev-parse HEAD~1
fi
