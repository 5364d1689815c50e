#!/usr/bin/env bash
# Sets up what is missing, builds rediz in Release, fills the game folder and starts the game.
#   ./rediz.sh [options] [file]     play (options as in 'rediz --help')
#   ./rediz.sh edit [file]          the scenario editor on the game folder's REDIZ.INI
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)
"$src/tools/install-deps.sh"
build="$src/build-release"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DREDIZ_TESTS=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target rediz rediz_edit game_data > /dev/null

# The game folder: the scenario, the pictures, the battlefields and the saved game live here.
# Only what differs is copied, so a folder that cannot be written (shared, or on a read-only
# medium) still starts when its files are current; the game then cannot save there.
game_dir="${REDIZ_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/rediz}"
mkdir -p "$game_dir"
install_file() {  # install_file NAME: the built file NAME, unless the folder has the same
  cmp -s "$build/data/$1" "$game_dir/$1" && return 0
  cp -f "$build/data/$1" "$game_dir/" 2> /dev/null && return 0
  [ -f "$game_dir/$1" ] || { echo "rediz.sh: cannot put $1 in $game_dir" >&2; exit 1; }
  echo "rediz.sh: cannot update $1 in $game_dir: the one there is used" >&2
}
install_file rediz.cg2
install_file rediz.map
# The scenario is the author's to change (with the editor), so an existing one is kept.
[ -f "$game_dir/REDIZ.INI" ] || install_file REDIZ.INI
[ -w "$game_dir" ] || echo "rediz.sh: $game_dir cannot be written: the game will not be able to save" >&2

cd "$game_dir"
if [ "${1:-}" = edit ]; then
  shift
  exec "$build/rediz_edit" "$@"
fi
exec "$build/rediz" "$@"
