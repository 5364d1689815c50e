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
game_dir="${REDIZ_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/rediz}"
mkdir -p "$game_dir"
cp -f "$build/data/rediz.cg2" "$build/data/rediz.map" "$game_dir/"
# The scenario is the author's to change (with the editor), so an existing one is kept.
[ -f "$game_dir/REDIZ.INI" ] || cp "$build/data/REDIZ.INI" "$game_dir/"

cd "$game_dir"
if [ "${1:-}" = edit ]; then
  shift
  exec "$build/rediz_edit" "$@"
fi
exec "$build/rediz" "$@"
