#!/usr/bin/env bash
# The checks of a change on scratch clones: scripts/check-format.sh judges the lines a change
# touches and no others, finds its base on a branch and on main, and passes outside a git
# clone; scripts/check-commits.sh judges the subjects of the branch's own commits.
#   change_checks_test.sh SOURCE_DIR
set -euo pipefail
src=$1
command -v clang-format-diff-14 > /dev/null || command -v clang-format-diff > /dev/null || {
  echo "clang-format-diff is missing: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

setup() {  # a repository whose first commit holds one file already off the style
  local repo=$1
  mkdir -p "$repo/scripts"
  cp "$src/.clang-format" "$repo/"
  cp "$src/scripts/check-format.sh" "$src/scripts/check-commits.sh" "$src/scripts/change-base.sh" "$repo/scripts/"
  printf 'int  old_style( int a ){return a;}\n\nint kept() { return 1; }\n' > "$repo/a.cpp"
  git -C "$repo" init -q -b main
  git -C "$repo" -c user.name=t -c user.email=t@t add -A
  git -C "$repo" -c user.name=t -c user.email=t@t commit -q -m "first"
}
commit() { git -C "$1" -c user.name=t -c user.email=t@t commit -q -am "$2"; }
git_t() { git -c user.name=t -c user.email=t@t "$@"; }

# On a branch: a new line in the style passes although an old one nearby is not.
repo=$work/branch
setup "$repo"
git -C "$repo" checkout -q -b topic
printf 'int added() { return 2; }\n' >> "$repo/a.cpp"
commit "$repo" good
"$repo/scripts/check-format.sh" > "$work/out" 2>&1 || { cat "$work/out"; fail "a change in the style was refused"; }
# ... and a badly written one fails, whether committed or only in the working tree.
printf 'int  bad( ){return 3;}\n' >> "$repo/a.cpp"
if "$repo/scripts/check-format.sh" > "$work/out" 2>&1; then fail "an uncommitted bad line passed"; fi
grep -q 'bad()' "$work/out" || fail "the wanted edit is not shown"
grep -q 'old_style' "$work/out" && fail "an untouched line was judged"
commit "$repo" bad
if "$repo/scripts/check-format.sh" > /dev/null 2>&1; then fail "a committed bad line passed"; fi

# On main itself the previous commit is the base.
repo=$work/main
setup "$repo"
printf 'int  bad( ){return 3;}\n' >> "$repo/a.cpp"
commit "$repo" bad
if "$repo/scripts/check-format.sh" > /dev/null 2>&1; then fail "a bad line on main passed"; fi
printf 'int fine() { return 4; }\n' >> "$repo/a.cpp"
commit "$repo" fine
"$repo/scripts/check-format.sh" > "$work/out" 2>&1 || { cat "$work/out"; fail "main's last commit was judged with the one before"; }
# A branch that merged main and landed: main's last commit is that merge, whose first parent
# would show main's own earlier work as the change.
git -C "$repo" checkout -q -b landed HEAD~2
printf 'int other() { return 5; }\n' > "$repo/b.cpp"; git -C "$repo" add b.cpp; commit "$repo" other
git_t -C "$repo" merge -q --no-edit main
git -C "$repo" checkout -q main
git -C "$repo" merge -q --ff-only landed
"$repo/scripts/check-format.sh" > "$work/out" 2>&1 || { cat "$work/out"; fail "a landed merge judged main's earlier work"; }

# An unpacked tarball (no .git) passes with a word.
mkdir -p "$work/tarball"
cp -r "$work/branch/." "$work/tarball/"
rm -rf "$work/tarball/.git"
(cd "$work" && "$work/tarball/scripts/check-format.sh") > "$work/out" 2>&1 || fail "a tree outside git failed"
grep -q 'not a git clone' "$work/out" || fail "no word for a tree outside git"
# Commit subjects: counted in characters (72 kana pass though they are 216 bytes), one over
# fails, a body must follow a blank line, and main's merges into the branch are not judged.
repo=$work/commits
setup "$repo"
git -C "$repo" checkout -q -b topic
kana=$(printf 'あ%.0s' $(seq 72))
echo 1 >> "$repo/a.cpp"; commit "$repo" "$kana"
"$repo/scripts/check-commits.sh" > "$work/out" 2>&1 || { cat "$work/out"; fail "a 72-character subject was refused"; }
git -C "$repo" checkout -q main
echo 2 > "$repo/b.txt"; git -C "$repo" add b.txt
git_t -C "$repo" commit -q -m "$(printf 'x%.0s' $(seq 80))"
git -C "$repo" checkout -q topic
git_t -C "$repo" merge -q --no-edit main
"$repo/scripts/check-commits.sh" > "$work/out" 2>&1 || { cat "$work/out"; fail "main's own commits were judged"; }
echo 3 >> "$repo/a.cpp"; commit "$repo" "$(printf 'x%.0s' $(seq 73))"
if "$repo/scripts/check-commits.sh" > "$work/out" 2>&1; then fail "a 73-character subject passed"; fi
grep -q '73 characters' "$work/out" || fail "the long subject is not named"
git -C "$repo" reset -q --hard HEAD~1
echo 4 >> "$repo/a.cpp"; commit "$repo" "$(printf 'subject\nbody without a blank line')"
if "$repo/scripts/check-commits.sh" > /dev/null 2>&1; then fail "a body right under the subject passed"; fi
echo "change checks: all cases pass"
