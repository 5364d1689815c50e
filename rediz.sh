#!/usr/bin/env bash
# Sets up what is missing, builds rediz in Release, fills the game folder and starts the game.
#   ./rediz.sh [options] [file]     play (options as in 'rediz --help')
#   ./rediz.sh edit [file]          the scenario editor on the game folder's REDIZ.INI
#   ./rediz.sh web [--port=N]       both programs as a web page, served on 127.0.0.1:N (8080)
#   ./rediz.sh online [--players=N] [--lang=en] [--listen=ADDR]
#                                   an online game: a server here, a link a seat, seat 1 joined
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)
usage() {
  cat <<'TEXT'
usage: ./rediz.sh [options] [file]     play (the game's options follow)
       ./rediz.sh edit [options] [file] the scenario editor
       ./rediz.sh web [--port=N]        both as a web page on http://127.0.0.1:N/ (8080)
       ./rediz.sh online [--players=N] [--lang=en] [--listen=ADDR] [--port=N]
                                        an online game (2 seats unless --players): starts a
                                        server on this machine unless one runs, prints one
                                        link a seat and joins seat 1; --listen=0.0.0.0 serves
                                        the local network (port N, 4222, and N+1 for the page)
The game folder is $REDIZ_HOME, else $XDG_DATA_HOME/rediz (when absolute), else
~/.local/share/rediz; a relative file is taken from the folder you are in when it is there,
else from the game folder, and a relative output (--dump, --trace, --record, --csv, ...) is
written in the folder you are in. -h or --help anywhere prints this and sets up nothing.
--lang=en (or REDIZ_LANG=en) plays or edits in English, in the game folder's en/ (REDIZ_HOME's
too), filled with the scenario of English names; web --lang=en gives the page's English
address.
TEXT
}
build="$src/build-release"
# Help first, before anything is installed or built: the game's own options are appended
# when a build has them.
for arg in "$@"; do
  case "$arg" in
    -h | --help)
      usage
      [ "${1:-}" = web ] || [ "${1:-}" = online ] && exit 0
      program=rediz
      [ "${1:-}" = edit ] && program=rediz_edit
      echo
      if [ -x "$build/$program" ]; then
        "$build/$program" --help
      else
        echo "'$program --help' lists its options once it is built (./rediz.sh builds it)."
      fi
      exit 0 ;;
  esac
done
if [ "${1:-}" = web ]; then
  "$src/tools/install-deps.sh" --web
elif [ "${1:-}" = online ]; then
  "$src/tools/install-deps.sh" --online
else
  "$src/tools/install-deps.sh"
fi
[ -x "$build/rediz" ] || echo "rediz.sh: building rediz (the first time takes a minute or two)..." >&2
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DREDIZ_TESTS=OFF > /dev/null
targets=(rediz rediz_edit game_data)
[ "${1:-}" = web ] && targets+=(make_sjis_tables sjis_literals make_text_table make_icon)
[ "${1:-}" = online ] && targets+=(rediz_server)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" > /dev/null

if [ "${1:-}" = web ]; then
  port=8080 page_lang=
  for arg in "${@:2}"; do
    case "$arg" in
      --port=*) port=${arg#--port=} ;;
      --lang=*) page_lang="?lang=${arg#--lang=}" ;;
      *) echo "rediz.sh web: unknown option '$arg' (try --port=N)" >&2; exit 2 ;;
    esac
  done
  [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
    { echo "rediz.sh web: bad port '$port'" >&2; exit 2; }
  # The browser build runs this native build's tools and takes its data files. The
  # compiler's packages live outside the module path of a node that is not Debian's own.
  web="$src/build-web"
  export NODE_PATH=/usr/share/nodejs
  mkdir -p "$web"
  if ! { emcmake cmake -S "$src" -B "$web" -DCMAKE_BUILD_TYPE=Release -DREDIZ_TESTS=OFF \
           -DREDIZ_NATIVE_BUILD="$build" && cmake --build "$web" -j"$(nproc)"; } > "$web/build.log" 2>&1; then
    cat "$web/build.log" >&2
    echo "rediz.sh web: the web build failed (the log above is in $web/build.log)" >&2
    exit 1
  fi
  echo "rediz: $web/site is the web page (a static site: copy it to any web server)"
  # The server takes the port before it says where it serves, and closes idle connections.
  exec python3 "$src/tools/serve_site.py" "$web/site" "$port" "http://127.0.0.1:$port/$page_lang"
fi

if [ "${1:-}" = online ]; then
  players=2 lang=ja listen=127.0.0.1 port=4222
  for arg in "${@:2}"; do
    case "$arg" in
      --players=*) players=${arg#--players=} ;;
      --lang=*) lang=${arg#--lang=} ;;
      --listen=*) listen=${arg#--listen=} ;;
      --port=*) port=${arg#--port=} ;;
      *) echo "rediz.sh online: unknown option '$arg' (try --help)" >&2; exit 2 ;;
    esac
  done
  [[ "$players" =~ ^[1-8]$ ]] || { echo "rediz.sh online: --players is 1 to 8" >&2; exit 2; }
  [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65534 ] ||
    { echo "rediz.sh online: bad port '$port'" >&2; exit 2; }
  server="$build/rediz_server"
  store=${REDIZ_SERVER_STORE:-}
  store_args=()
  [ -n "$store" ] && store_args=("--store=$store")
  # A lobby that answers is used as it is; otherwise one is started here and left running
  # (the game lives in it, not in this terminal), its messages in its store's run.log.
  if ! "$server" status "${store_args[@]}" > /dev/null 2>&1; then
    store_dir=${store:-${XDG_STATE_HOME:-$HOME/.local/state}/rediz-server}
    [[ "$store_dir" == /* ]] || store_dir="$HOME/.local/state/rediz-server"
    mkdir -p -m 700 "$store_dir"
    nohup "$server" run "--store=$store_dir" "--port=$port" "--listen=$listen" "--data=$build/data" \
      >> "$store_dir/run.log" 2>&1 < /dev/null &
    lobby=$!
    for _ in $(seq 100); do
      "$server" status "--store=$store_dir" > /dev/null 2>&1 && break
      kill -0 "$lobby" 2> /dev/null || { cat "$store_dir/run.log" >&2; echo "rediz.sh online: the server did not start" >&2; exit 1; }
      sleep 0.2
    done
    store_args=("--store=$store_dir")
    echo "rediz.sh: a server runs here now (process $lobby; 'kill $lobby' stops it, games and all kept)"
  fi
  made=$("$server" new "--players=$players" "--lang=$lang" "${store_args[@]}")
  mapfile -t lines <<< "$made"
  echo "game ${lines[0]}: one link a seat (send each player his own; the page opens one as"
  echo "index.html?join=LINK, rediz --join=LINK natively)"
  for ((i = 1; i < ${#lines[@]}; i++)); do echo "  seat $i: ${lines[$i]}"; done
  echo "joining seat 1..."
  exec "$build/rediz" "--join=${lines[1]}"
fi

# The game folder ($REDIZ_HOME, else $XDG_DATA_HOME/rediz, else ~/.local/share/rediz) is
# made and filled by the program itself from the build's data (--data): the pictures and
# battlefields refreshed when they differ, the scenario only when missing, each through the
# programs' safe writer, and a folder that cannot be written still starts when current.

# The programs run in the game folder; a file named relative to the folder the player is in
# is given by its full path so that it is the one meant: an output always, a file read (the
# scenario, a key script, --data) when it is there.
program=rediz
if [ "${1:-}" = edit ]; then
  program=rediz_edit
  shift
fi
args=()
for arg in "$@"; do
  case "$arg" in
    --csv=?* | --plot=?* | --dump=?* | --trace=?* | --record=?* | --plane=?* | --beeps=?* | --summary=?*)
      name=${arg#*=}
      [[ "$name" != /* && "$name" != - ]] && arg="${arg%%=*}=$PWD/$name" ;;
    --keys=?* | --data=?*)
      name=${arg#*=}
      [[ "$name" != /* && "$name" != - && -e "$name" ]] && arg="${arg%%=*}=$PWD/$name" ;;
    -*) ;;
    *) [[ "$arg" != /* && -f "$arg" ]] && arg="$PWD/$arg" ;;
  esac
  args+=("$arg")
done
exec "$build/$program" --data="$build/data" "${args[@]}"
