#!/usr/bin/env bash
# cmake --install into a scratch folder: every file in its place, the menu entries, the
# AppStream data and the manual pages valid, and the installed game, started with no file
# from an empty home, fills the game folder from its share folder and runs there.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/rediz-install.XXXXXX")
trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "kept: $work" >&2; fi' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr > /dev/null
root=$work/root/usr
for f in bin/rediz bin/rediz_edit bin/rediz_server share/rediz/REDIZ.INI share/rediz/rediz.cg2 share/rediz/rediz.map \
         share/man/man6/rediz.6.gz share/man/man6/rediz_edit.6.gz share/man/man6/rediz_server.6.gz share/doc/rediz/copyright \
         share/doc/rediz/changelog.gz; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
# Each icon is a PNG of the size its folder names, whose pixels unpack whole.
for size in 48 64 128 256; do
  python3 - "$root/share/icons/hicolor/${size}x$size/apps/rediz.png" "$size" <<'PY' || fail "the ${size}x$size icon"
import struct, sys, zlib
data, size = open(sys.argv[1], "rb").read(), int(sys.argv[2])
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (size, size), f"{width} x {height}"
at = data.index(b"IDAT")
(length,) = struct.unpack(">I", data[at - 4:at])
assert len(zlib.decompress(data[at + 4:at + 4 + length])) == (1 + 4 * size) * size, "pixels missing"
PY
done

desktop=("$root"/share/applications/*.desktop)
[ ${#desktop[@]} -eq 2 ] || fail "expected two menu entries, found ${desktop[*]}"
desktop-file-validate "${desktop[@]}" || fail "desktop-file-validate"
grep -q '^Exec=rediz$' "${desktop[@]}" && grep -q '^Exec=rediz_edit$' "${desktop[@]}" || fail "the entries' Exec lines"
# Validated as a player's tools would, addresses and all: the file names only addresses a
# build was given (none by default), so that no placeholder is there to be unreachable.
appstreamcli validate "$root"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
for page in rediz rediz_edit rediz_server; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/share/man/man6/$page.6.gz" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man page $page.6: $warnings"
  # Every option and key the program's --help names, and the variables it reads, are in its
  # manual page.
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$root/share/man/man6/$page.6.gz" 2> /dev/null)
  # The game and the editor read the game folder's and the language's variables too.
  read_always=""
  [ "$page" = rediz_server ] || read_always="REDIZ_HOME REDIZ_LANG"
  for word in $("$root/bin/$page" --help | grep -oE -- '--[a-z][a-z-]*|^  F[0-9]+|REDIZ_[A-Z]+' | sort -u) \
              $read_always; do
    [[ "$text" == *"$word"* ]] || fail "man page $page.6 lacks $word"
  done
done

for program in rediz rediz_edit rediz_server; do
  [ "$("$root/bin/$program" --version)" = "$program $(sed -n 's/^#define REDIZ_VERSION "\(.*\)"/\1/p' "$build/generated/rediz_config.h")" ] ||
    fail "$program --version"
done

# The installed game, no file given, from an empty home: the game folder is filled and the
# game starts in it (the title's first question); a second start finds it current.
home=$work/home
mkdir "$home"
: > "$work/none.keys"  # an empty key script: the game ends at its first question
for round in 1 2; do
  out=$(cd / && env -u REDIZ_HOME -u XDG_DATA_HOME HOME="$home" "$root/bin/rediz" --host=headless \
          --keys="$work/none.keys" --dump="$work/dump" 2>&1) && status=0 || status=$?
  [ $status -eq 3 ] || fail "the installed game ended with status $status: $out"
  [ -z "$out" ] || fail "round $round said: $out"
  grep -q 'メッセージ速度は' "$work/dump" || fail "the title screen is not shown"
  for f in REDIZ.INI rediz.cg2 rediz.map; do
    cmp -s "$root/share/rediz/$f" "$home/.local/share/rediz/$f" || fail "$f is not in the game folder"
  done
done
# With a file named the game runs where it was started and fills nothing.
rm -rf "$home/.local"
mkdir "$work/here" && cp "$root/share/rediz/"{REDIZ.INI,rediz.cg2,rediz.map} "$work/here/"
(cd "$work/here" && HOME="$home" "$root/bin/rediz_edit" --host=headless --keys="$work/none.keys" \
   --dump="$work/dump" REDIZ.INI > /dev/null 2>&1) || [ $? -eq 3 ] || fail "the editor on a named file"
[ ! -e "$home/.local" ] || fail "a named file still filled the game folder"
echo "install layout: ok"
