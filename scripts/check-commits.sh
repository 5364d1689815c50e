#!/usr/bin/env bash
# Checks the subjects of the commits a branch adds (HACKING's rule): at most 72 characters,
# and a blank line between the subject and a body. Merges are left alone: git words them.
#   scripts/check-commits.sh [BASE]
# BASE defaults to where the branch left main (the previous commit on main itself); outside a
# git clone there is nothing to check.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # lengths in characters, not bytes
if [ "$(git rev-parse --show-toplevel 2> /dev/null)" != "$PWD" ]; then
  echo "check-commits: not a git clone, nothing to check"
  exit 0
fi
base=${1:-$(scripts/change-base.sh)}
if [ -z "$base" ]; then
  echo "check-commits: nothing to check (one commit, or a merge on main)"
  exit 0
fi
bad=0
checked=0
for commit in $(git rev-list --no-merges "$base..HEAD"); do
  checked=$((checked + 1))
  subject=$(git log -1 --format=%s "$commit")
  second=$(git log -1 --format=%B "$commit" | sed -n 2p)
  short=$(git log -1 --format=%h "$commit")
  if [ ${#subject} -gt 72 ]; then
    echo "$short: the subject has ${#subject} characters, over 72: $subject"
    bad=1
  fi
  if [ -n "$second" ]; then
    echo "$short: no blank line between the subject and the body: $subject"
    bad=1
  fi
done
if [ $bad -ne 0 ]; then
  echo "check-commits: reword them with 'git rebase -i $base' before they land" >&2
  exit 1
fi
echo "check-commits: $checked commits since $(git rev-parse --short "$base") follow the rule"
