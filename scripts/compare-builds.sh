#!/usr/bin/env bash
# Proves that a change keeps what the programs compute, draw, store and draw at random:
# runs two builds on the same data with the same keys and seeds and compares every output
# (screens at every key, final screen and plane, speaker log, saved game, edited scenario,
# 300-year computer-only games).
#   scripts/compare-builds.sh OLD_BUILD NEW_BUILD [DATA_DIR]
# DATA_DIR (default OLD_BUILD/data) holds REDIZ.INI, rediz.cg2 and rediz.map; both builds
# read the same copy, so only the programs are compared. Every language is compared: the
# source language's on DATA_DIR's own files, each other one (--lang=CODE) on the files of its
# folder DATA_DIR/CODE (COMPARE_LANGS="ja en" by default: each folder of DATA_DIR with a
# REDIZ.INI, after ja).
set -euo pipefail
# Both builds in one session language; each pass names its own with --lang.
export LC_ALL=C.UTF-8
old=$(cd "$1" && pwd); new=$(cd "$2" && pwd)
data=$(cd "${3:-$old/data}" && pwd)
work=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT; echo "work: $work"
runs=${COMPARE_RUNS:-40}
years=${COMPARE_YEARS:-300}
seeds=${COMPARE_SEEDS:-64}

# Random key scripts: mostly digits, Enter and ESC as a player would type at the prompts,
# with the battle's directions and the list keys mixed in. Fixed seeds, so both builds get
# the same scripts.
python3 - "$work/scripts" "$runs" <<'PY'
import os, random, sys
out, runs = sys.argv[1], int(sys.argv[2])
os.makedirs(out, exist_ok=True)
keys = list("1234567890") * 4 + ["<enter>"] * 8 + ["<esc>", " ", "<up>", "<down>",
        "<left>", "<right>", "<pgup>", "<pgdn>", "S"]
for n in range(runs):
    r = random.Random(n)
    start = "1" + r.choice("12") + r.choice("12") + r.choice("12") + str(r.randint(1, 30)) + "<enter>1"
    body = "".join(r.choice(keys) for _ in range(r.randint(200, 3000)))
    open(f"{out}/game{n:02}.keys", "w").write(start + body)
    ed = "".join(r.choice(list("ENDCMS0123456789") + ["<enter>", "<esc>", "<up>", "<down>",
                  "<pgup>", "<pgdn>", "<home>", "<end>", "a", "b"]) for _ in range(400))
    open(f"{out}/edit{n:02}.keys", "w").write(ed)
PY

langs=${COMPARE_LANGS:-ja $(cd "$data" && for d in */; do if [ -f "$d/REDIZ.INI" ]; then echo "${d%/}"; fi; done)}
# The data of a language: the source language's at the top of DATA_DIR, another's in its folder.
lang_data() { if [ "$1" = ja ]; then echo "$data"; else echo "$data/$1"; fi; }

run_one() {  # build program script tag lang
    local build=$1 prog=$2 script=$3 tag=$4 lang=$5
    local dir="$work/$tag" from
    from=$(lang_data "$lang")
    mkdir -p "$dir"
    cp "$from/REDIZ.INI" "$from/rediz.cg2" "$from/rediz.map" "$dir/"
    # A game may load the save that the previous game of the same build and language left.
    local side=${tag%%/*}-$lang
    [ -f "$work/$side-last.sav" ] && cp "$work/$side-last.sav" "$dir/rediz.sav"
    (cd "$dir" && timeout 60 "$build/$prog" --host=headless --lang="$lang" --seed=7 --keys="$script" \
        --dump=dump.txt --trace=trace.txt --plane=plane.pbm --beeps=beeps.txt > stdout.txt 2> stderr.txt
     echo "status $?" >> stdout.txt) || true
    [ -f "$dir/rediz.sav" ] && cp "$dir/rediz.sav" "$work/$side-last.sav"
    return 0
}

fail=0
compare_dirs() {
    if ! diff -r "$1" "$2" > "$work/diff.txt"; then
        echo "DIFFERENT: $3"; head -20 "$work/diff.txt"; fail=1
    fi
}
for lang in $langs; do
    for s in "$work"/scripts/*.keys; do
        name=$(basename "$s" .keys)
        prog=rediz; [[ $name == edit* ]] && prog=rediz_edit
        run_one "$old" $prog "$s" "old/$lang/$name" "$lang"
        run_one "$new" $prog "$s" "new/$lang/$name" "$lang"
        compare_dirs "$work/old/$lang/$name" "$work/new/$lang/$name" "$lang $name"
    done
    for seed in $(seq 0 $((seeds - 1))); do
        for side in old new; do
            build=$old; [ $side = new ] && build=$new
            (cd "$(lang_data "$lang")" && "$build/rediz" --lang="$lang" --autoplay=$years --seed=$seed REDIZ.INI \
                > "$work/auto-$side-$lang-$seed.txt" 2>&1) || true
        done
        cmp -s "$work/auto-old-$lang-$seed.txt" "$work/auto-new-$lang-$seed.txt" ||
            { echo "DIFFERENT: $lang autoplay seed $seed"; fail=1; }
    done
done
games=$(ls "$work"/scripts/*.keys | wc -l)
if [ $fail = 0 ]; then
    echo "same in $langs: $games key scripts each (screens at every key, dumps, planes, beeps, saves)," \
         "$seeds autoplays of $years years"
fi
exit $fail
