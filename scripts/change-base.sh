#!/usr/bin/env bash
# Prints the commit a change is measured from: the point where this branch left main, or, on
# main itself, the previous commit when the last one is not a merge. A merge on main brings
# commits already checked on their branch, and its first parent would show another branch's
# work as the change, so then, as outside a git clone of this tree or in a history of one
# commit, it prints nothing and succeeds. The checks of changed lines and of new commits share
# it.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(git rev-parse --show-toplevel 2> /dev/null)" = "$PWD" ] || exit 0
head=$(git rev-parse HEAD)
if git rev-parse -q --verify main > /dev/null && [ "$(git merge-base HEAD main)" != "$head" ]; then
  git merge-base HEAD main
elif git rev-parse -q --verify HEAD~1 > /dev/null && ! git rev-parse -q --verify HEAD^2 > /dev/null; then
  git rev-parse HEAD~1
fi
