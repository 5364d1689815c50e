#!/usr/bin/env bash
# The Debian package, end to end on this machine: cpack builds it, lintian finds no error in
# it, dpkg installs it, a user other than root plays both programs headless from an empty
# home, and dpkg purges it, leaving none of its files. Needs root and dpkg; skipped (77)
# otherwise, and when a rediz package is installed already (that one is not touched).
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in dpkg dpkg-shlibdeps cpack useradd userdel runuser; do
  command -v "$tool" > /dev/null || skip "$tool is missing"
done
dpkg-query -W -f='${Status}' rediz 2>/dev/null | grep -q "ok installed" && skip "a rediz package is installed already"

work=$(mktemp -d "${TMPDIR:-/tmp}/rediz-package.XXXXXX")
chmod 755 "$work"
# The tools' own temporaries (lintian's caches, cpack's) go in this test's folder as well.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
user=rediz-test-$$
installed=no
cleanup() {
  status=$?
  [ $installed = yes ] && dpkg -P rediz > /dev/null 2>&1
  getent passwd "$user" > /dev/null && userdel "$user" 2> /dev/null
  if [ $status -eq 0 ]; then rm -rf "$work"; else echo "kept: $work" >&2; fi
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work/package" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/package/rediz_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ "$depends" == *libsdl2-2.0-0* && "$depends" == *libc6* ]] || fail "the package's dependencies: $depends"
[[ "$depends" != *-dev* ]] || fail "a build package among the dependencies: $depends"
if command -v lintian > /dev/null; then
  lintian --fail-on error "$deb" 2> /dev/null | tee "$work/lintian.log" || fail "lintian found errors"
fi

dpkg -i "$deb" > /dev/null || fail "dpkg -i"
installed=yes
files=$(dpkg -L rediz)
for entry in /usr/share/applications/*rediz*.desktop; do
  program=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$program" ] || fail "$entry starts '$program', which is not a program"
done

# A user of no privileges, with a home of nothing.
home=$work/home
useradd --no-create-home --home-dir "$home" --shell /bin/sh --no-user-group --gid nogroup "$user"
mkdir -m 700 "$home"
chown "$user" "$home"
as_user() { runuser -u "$user" -- env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8 "$@"; }

for program in rediz rediz_edit; do
  as_user sh -c "cd && $program --version" | grep -qx "$program [0-9.]*" || fail "$program --version"
done
status=0
as_user sh -c 'cd && : > none.keys && rediz --host=headless --keys="$HOME/none.keys" --dump="$HOME/game.txt"' || status=$?
[ $status -eq 3 ] || fail "rediz ended with status $status"
grep -q 'メッセージ速度は' "$home/game.txt" || fail "rediz did not show its title"
status=0
as_user sh -c 'cd && rediz_edit --host=headless --keys="$HOME/none.keys" --dump="$HOME/edit.txt"' || status=$?
[ $status -eq 3 ] || fail "rediz_edit ended with status $status"
grep -q '政治戦闘魅力' "$home/edit.txt" || fail "rediz_edit did not show the generals"
for f in REDIZ.INI rediz.cg2 rediz.map; do
  [ "$(stat -c %U "$home/.local/share/rediz/$f")" = "$user" ] || fail "$f is not the player's"
  cmp -s "/usr/share/rediz/$f" "$home/.local/share/rediz/$f" || fail "$f differs from the shipped one"
done

dpkg -P rediz > /dev/null || fail "dpkg -P"
installed=no
dpkg-query -W rediz > /dev/null 2>&1 && fail "the package is still known to dpkg"
left=()
while IFS= read -r path; do
  [ -f "$path" ] || [ -L "$path" ] && left+=("$path")
done <<< "$files"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
for dir in /usr/share/rediz /usr/share/doc/rediz; do
  [ ! -e "$dir" ] || fail "left behind: $dir"
done
echo "package: ok"
