#!/usr/bin/env bash
# ./rediz.sh from outside, on a copy of it whose set-up steps are stand-ins (nothing is
# installed or built; the stand-ins note that they were called) and whose build is this one:
# its help, and the game folder it has the program fill, with the environment a player may
# have and the links another user may plant.
#   launcher_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/rediz-launcher.XXXXXX")
chmod 755 "$work"
trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "kept: $work" >&2; fi' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The copy: rediz.sh itself, stand-ins for the package installer and cmake, this build's
# programs and data.
tree=$work/tree
mkdir -p "$tree/tools" "$tree/build-release" "$work/bin"
cp "$source_dir/rediz.sh" "$tree/"
for stand_in in "$tree/tools/install-deps.sh" "$work/bin/cmake"; do
  printf '#!/bin/sh\necho "$0 $*" >> %s/set-up.log\n' "$work" > "$stand_in"
  chmod 755 "$stand_in"
done
for f in rediz rediz_edit rediz_server data; do ln -s "$build/$f" "$tree/build-release/$f"; done
export PATH="$work/bin:$PATH"
launch() { (cd "$work/run" && "$tree/rediz.sh" "$@"); }
mkdir "$work/run" && mkdir -m 1777 "$work/out"  # the second user's runs write there too
: > "$work/out/none.keys"; chmod 644 "$work/out/none.keys"  # an empty key script
headless=(--host=headless "--keys=$work/out/none.keys" "--dump=$work/out/dump")

# --- help, anywhere on the line, before any set-up; the program's own options after it ---
for line in "--help" "-h" "--seed=3 --help" "edit -h" "web --help" "web --port=9 -h" "online --players=3 -h"; do
  rm -f "$work/set-up.log"
  # shellcheck disable=SC2086
  out=$(launch $line 2>&1) || fail "'$line' ended with status $?"
  [[ "$out" == usage:\ ./rediz.sh* ]] || fail "'$line' did not begin with the usage: $out"
  [ ! -e "$work/set-up.log" ] || fail "'$line' set up: $(cat "$work/set-up.log")"
  case "$line" in
    web* | online*) [[ "$out" != *"usage: rediz"* ]] || fail "'$line' showed a program's options" ;;
    edit*) [[ "$out" == *"usage: rediz_edit"* ]] || fail "'$line' lacks the editor's options" ;;
    *) [[ "$out" == *"usage: rediz [options]"* ]] || fail "'$line' lacks the game's options" ;;
  esac
done
mv "$tree/build-release/rediz" "$tree/build-release/rediz.away"
out=$(launch --help) || fail "--help without a build"
[[ "$out" == *"'rediz --help' lists its options once it is built"* ]] || fail "--help without a build: $out"
mv "$tree/build-release/rediz.away" "$tree/build-release/rediz"

# --- the game folder ---
# play FOLDER_ENV...: runs the game once with that environment; the status in $status, what
# it said in $said.
play() {
  status=0
  rm -f "$work/out/dump"
  said=$(cd "$work/run" && env -u REDIZ_HOME -u XDG_DATA_HOME "$@" "$tree/rediz.sh" "${headless[@]}" 2>&1) || status=$?
}
filled() {  # filled FOLDER: the shipped files are there and the game ran there
  for f in REDIZ.INI rediz.cg2 rediz.map; do cmp -s "$build/data/$f" "$1/$f" || return 1; done
  [ $status -eq 3 ] && grep -q 'メッセージ速度は' "$work/out/dump"
}
mkdir "$work/home"
play HOME="$work/home"
filled "$work/home/.local/share/rediz" || fail "a fresh home: status $status, $said"
# A relative XDG_DATA_HOME is ignored (the XDG rule); an absolute one is taken.
play HOME="$work/home" XDG_DATA_HOME=relative
[ ! -e "$work/run/relative" ] || fail "a relative XDG_DATA_HOME was taken"
filled "$work/home/.local/share/rediz" || fail "a relative XDG_DATA_HOME: status $status, $said"
play HOME="$work/home" XDG_DATA_HOME="$work/xdg"
filled "$work/xdg/rediz" || fail "an absolute XDG_DATA_HOME: status $status, $said"
# A REDIZ_HOME that looks like an option is a folder like any other.
for name in --help -x; do
  play HOME="$work/home" REDIZ_HOME="$name"
  filled "$work/run/$name" || fail "REDIZ_HOME=$name: status $status, $said"
done
# The English edition: its own folder en/ in the game folder, filled from the build's data/en,
# whether asked by --lang=en or by REDIZ_LANG=en, and whether the game folder is the usual one
# or REDIZ_HOME: a change of language never plays or rewrites the other edition's files.
if [ -d "$build/data/en" ]; then
  filled_en() {
    for f in REDIZ.INI rediz.cg2 rediz.map; do cmp -s "$build/data/en/$f" "$1/$f" || return 1; done
    [ $status -eq 3 ] && grep -q 'Message speed' "$work/out/dump"
  }
  headless+=(--lang=en)
  play HOME="$work/home"
  filled_en "$work/home/.local/share/rediz/en" || fail "--lang=en: status $status, $said"
  unset 'headless[-1]'
  play HOME="$work/home" REDIZ_LANG=en
  filled_en "$work/home/.local/share/rediz/en" || fail "REDIZ_LANG=en: status $status, $said"
  play HOME="$work/home" REDIZ_HOME="$work/own"
  filled "$work/own" || fail "REDIZ_HOME, Japanese: status $status, $said"
  touch -d '2001-01-01' "$work/own/rediz.cg2"
  play HOME="$work/home" REDIZ_LANG=en REDIZ_HOME="$work/own"
  filled_en "$work/own/en" || fail "REDIZ_LANG=en with REDIZ_HOME: status $status, $said"
  for f in REDIZ.INI rediz.cg2 rediz.map; do
    cmp -s "$build/data/$f" "$work/own/$f" || fail "the English run with REDIZ_HOME changed the Japanese $f"
  done
  [ "$(stat -c %Y "$work/own/rediz.cg2")" = "$(date -d 2001-01-01 +%s)" ] ||
    fail "the English run with REDIZ_HOME rewrote the Japanese pictures"
  for f in REDIZ.INI rediz.cg2 rediz.map; do
    cmp -s "$build/data/$f" "$work/home/.local/share/rediz/$f" || fail "the English runs changed the Japanese $f"
  done
fi
# Files named relative to the folder the player is in are that folder's: the outputs always,
# the key script when it is there (the programs themselves run in the game folder).
status=0
said=$(cd "$work/run" && env -u REDIZ_HOME -u XDG_DATA_HOME HOME="$work/home" "$tree/rediz.sh" --host=headless \
         --keys=../out/none.keys --dump=here.dump --trace=here.trace --record=here.keys 2>&1) || status=$?
[ $status -eq 3 ] || fail "relative outputs: status $status, $said"
for f in here.dump here.trace here.keys; do
  [ -f "$work/run/$f" ] || fail "relative output $f is not in the folder the player is in"
  [ ! -e "$work/home/.local/share/rediz/$f" ] || fail "relative output $f went into the game folder"
done
grep -q 'メッセージ速度は' "$work/run/here.dump" || fail "the relative dump is not the title screen"
# The player's scenario stays; pictures that differ from the shipped ones are replaced.
game=$work/home/.local/share/rediz
printf 'edited' > "$game/REDIZ.INI"
printf 'x' >> "$game/rediz.cg2"
play HOME="$work/home"
[ "$(cat "$game/REDIZ.INI")" = edited ] || fail "the edited scenario was replaced"
cmp -s "$build/data/rediz.cg2" "$game/rediz.cg2" || fail "stale pictures were kept"
cp "$build/data/REDIZ.INI" "$game/REDIZ.INI"

# --- web: the page's server ---
# A port in use is said plainly, before any word that it is served; the web build is a
# stand-in here (its compiler is not needed to try the server).
printf '#!/bin/sh\nmkdir -p %s/build-web/site\n' "$tree" > "$work/bin/emcmake"
chmod 755 "$work/bin/emcmake"
mkdir -p "$tree/tools" && cp "$source_dir/tools/serve_site.py" "$source_dir/tools/site_compression.py" "$tree/tools/"
busy=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); time.sleep(30)' "$busy" &
holder=$!
sleep 0.3
status=0
said=$(launch web --port="$busy" 2>&1) || status=$?
kill $holder 2> /dev/null || true
[ $status -eq 1 ] || fail "web on a busy port: status $status, $said"
[[ "$said" == *"cannot serve on port $busy"* ]] || fail "web on a busy port did not say so: $said"
[[ "$said" != *"serving it on"* && "$said" != *Traceback* ]] || fail "web on a busy port: $said"
# An idle connection is closed after the server's idle time, its thread with it.
mkdir -p "$work/site" && echo page > "$work/site/index.html"
free=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$source_dir/tools/serve_site.py" "$work/site" "$free" test 1 > "$work/serve.log" 2>&1 &
server=$!
python3 - "$free" <<'PY' || fail "the server kept an idle connection open"
import socket, sys, time
for _ in range(50):
    try:
        c = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
        break
    except OSError:
        time.sleep(0.1)
else:
    sys.exit("no server")
c.settimeout(5)
start = time.time()
sys.exit(0 if c.recv(1) == b"" and time.time() - start < 4 else 1)
PY
# The page comes gzip-compressed to a browser that takes it, plain to one that does not.
python3 - "$free" <<'PY' || fail "the server does not compress the page as asked"
import gzip, sys, urllib.request
url = "http://127.0.0.1:%s/index.html" % sys.argv[1]
with urllib.request.urlopen(urllib.request.Request(url, headers={"Accept-Encoding": "gzip"})) as r:
    packed = r.headers.get("Content-Encoding") == "gzip" and gzip.decompress(r.read()) == b"page\n"
with urllib.request.urlopen(url) as r:
    plain = r.headers.get("Content-Encoding") is None and r.read() == b"page\n"
sys.exit(0 if packed and plain else 1)
PY
kill $server 2> /dev/null || true
wait $server 2> /dev/null || true

if [ "$(id -u)" -eq 0 ]; then
  as_nobody() { runuser -u nobody -- "$@"; }
  touch "$work/set-up.log" && chmod 666 "$work/set-up.log"
  # Without HOME the home comes from the password database (nobody's cannot be made).
  status=0
  said=$(cd "$work/run" && as_nobody env -i PATH="$PATH" "$tree/rediz.sh" "${headless[@]}" 2>&1) || status=$?
  [[ $status -eq 1 && "$said" == *"/nonexistent/.local/share/rediz"* ]] ||
    fail "HOME unset: status $status, $said"
  # A folder the player cannot write: current files still start (with a warning), a stale
  # one is used as it is, and a missing one is an error.
  for stale in current stale missing; do
    ro=$work/ro-$stale
    mkdir "$ro"
    cp "$build/data/"{REDIZ.INI,rediz.cg2,rediz.map} "$ro/"
    [ $stale = stale ] && printf 'x' >> "$ro/rediz.cg2"
    [ $stale = missing ] && rm "$ro/rediz.map"
    status=0
    rm -f "$work/out/dump"
    said=$(cd "$work/run" && as_nobody env -i PATH="$PATH" HOME="$work/home" REDIZ_HOME="$ro" \
             "$tree/rediz.sh" "${headless[@]}" 2>&1) || status=$?
    case $stale in
      current) [[ $status -eq 3 && "$said" == *"cannot be written"* ]] || fail "a current read-only folder: $status, $said" ;;
      stale) [[ $status -eq 3 && "$said" == *"cannot update rediz.cg2"*"used"* ]] || fail "a stale read-only folder: $status, $said" ;;
      missing) [[ $status -eq 1 && "$said" == *"cannot put rediz.map"* ]] || fail "a read-only folder without a file: $status, $said" ;;
    esac
  done
  # A shared game folder (anyone may add names) where another user planted links to the
  # player's own files: the launcher refreshes nothing through them.
  # Sticky or not: what counts is that others may write there.
  for mode in 1777 0777; do
    shared=$work/shared-$mode
    mkdir -m $mode "$shared"
    cp "$build/data/"{REDIZ.INI,rediz.cg2,rediz.map} "$shared/"
    for f in rediz.cg2 rediz.map; do
      printf 'the player %s\n' "$f" > "$work/home/precious-$f"
      rm "$shared/$f"
      ln -s "$work/home/precious-$f" "$shared/$f"
      chown -h nobody "$shared/$f"
    done
    play HOME="$work/home" REDIZ_HOME="$shared"
    for f in rediz.cg2 rediz.map; do
      [ "$(cat "$work/home/precious-$f")" = "the player $f" ] || fail "$mode: the planted link $f was written through"
      [ -L "$shared/$f" ] || fail "$mode: the planted link $f was replaced"
    done
    [[ "$said" == *"cannot update rediz.cg2"* ]] || fail "$mode: the refused link was not told: $said"
  done
else
  echo "not root: the cases of a second user skipped"
fi
# --- online: a server started here (on a port of its own), a game made, a link a seat ---
if command -v nats-server > /dev/null; then
  rm -f "$work/set-up.log"
  port=$((20000 + RANDOM % 20000 * 2))
  store=$work/online-store
  out=$(cd "$work/run" && REDIZ_SERVER_STORE="$store" "$tree/rediz.sh" online --players=3 --port=$port < /dev/null 2>&1) || true
  grep -q -- "--online" "$work/set-up.log" || fail "online did not install the server's packages: $(cat "$work/set-up.log")"
  lobby=$(sed -n "s/.*(process \([0-9]*\);.*/\1/p" <<< "$out")
  [ -n "$lobby" ] || fail "online started no server: $out"
  links=$(grep -cE "^  seat [1-3]: rediz://127\.0\.0\.1:$port/[0-9a-f]{12}/[1-3]/[0-9a-f]{32}$" <<< "$out" || true)
  [ "$links" = 3 ] || fail "online printed $links links of 3: $out"
  [[ "$out" == *"joining seat 1"* ]] || fail "online did not join seat 1: $out"
  # A second one uses the server that runs.
  out2=$(cd "$work/run" && REDIZ_SERVER_STORE="$store" "$tree/rediz.sh" online --port=$port < /dev/null 2>&1) || true
  [[ "$out2" != *"a server runs here now"* ]] || fail "online started a second server: $out2"
  [ "$(grep -c "^  seat" <<< "$out2")" = 2 ] || fail "the second game has not 2 seats: $out2"
  if [ -n "$lobby" ]; then
    kill "$lobby"
    for _ in $(seq 100); do kill -0 "$lobby" 2> /dev/null || break; sleep 0.1; done
    ! kill -0 "$lobby" 2> /dev/null || { fail "the server did not stop"; kill -9 "$lobby"; }
  fi
  rm -rf "$store"
fi

[ "$failures" -eq 0 ] && echo "launcher: ok"
exit $((failures > 0))
