#!/usr/bin/env bash
# A language is its line in data/text/languages and its catalogue: a build of this tree with a
# made-up third language (a copy of the English catalogue, the English names and title), and
# nothing else changed, makes that language's data folder, its scenarios and its texts,
# installs them in share/rediz/CODE and names it in the manual page. The shipped catalogue is
# not touched.
#   third_language_test.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/rediz-third-language.XXXXXX")
trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "kept: $work" >&2; fi' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/text"
cp "$src"/data/text/languages "$src"/data/text/*.pot "$src"/data/text/*.po "$work/text/"
cp "$work/text/en.po" "$work/text/xx.po"
echo "xx      -       en     title_en.pbm  Xx" >> "$work/text/languages"
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DREDIZ_TESTS=OFF -DREDIZ_TEXT_DIR="$work/text" \
  > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$work/build" -j2 --target game_data rediz_text > "$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; fail "build"; }

data=$work/build/data
for f in REDIZ.INI rediz.cg2 rediz.map about.txt difficulty.txt scenarios/classic/REDIZ.INI scenarios/1582/about.txt; do
  [ -f "$data/xx/$f" ] || fail "data/xx/$f was not made"
  cmp -s "$data/xx/$f" "$data/en/$f" || fail "data/xx/$f differs from English's, whose names and title it takes"
done
grep -q 'LANG_XX,' "$work/build/generated/text_ids.h" || fail "no LANG_XX in text_ids.h"
grep -q '"ja|en|xx"' "$work/build/generated/text_ids.h" || fail "the usage text does not name xx"
grep -q "code: 'xx'" "$work/build/generated/page_text.js" || fail "the page's languages do not name xx"
# The install rules (the programs are not built here): xx's data in share/rediz/xx.
grep -q 'share/rediz/xx' "$work/build/cmake_install.cmake" || fail "nothing is installed in share/rediz/xx"
grep -q 'lang=ja | en | xx$' "$work/build/install-files/rediz.6" || fail "the manual page's --lang does not name xx"
echo "a third language: its data, texts, install rules and manual page"
