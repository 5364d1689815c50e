#!/usr/bin/env bash
# The slow link helper does what the fault tests and the latency figures rely on: a server on
# side a is reached from side b only across the link, each round trip takes at least the
# link's delay, a cut link carries nothing until it is mended, and taking it down (or its
# lifetime running out) leaves no namespace and no process behind.
#   slow_link_test.sh   (exits 77 where the link cannot be made here)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
link="$here/slow_link.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/slow_link_test.XXXXXX")
failures=0
listener=""

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

finish() {
    [ -n "$listener" ] && kill "$listener" 2> /dev/null
    "$link" down "$work/link" 2> /dev/null
    "$link" down "$work/short" 2> /dev/null
    rm -rf "$work"
}
trap finish EXIT

namespaces_of() { ip netns list 2> /dev/null | awk '{print $1}' | grep -c "^$1-" ; }

# Milliseconds a TCP connection from side b to side a's port takes to be answered (accepted or
# refused); empty when nothing answered within 3 s.
answer_ms() {
    local start end answer
    start=$(date +%s%N)
    answer=$("$link" exec "$work/link" b timeout 3 bash -c "exec 3<>/dev/tcp/$("$link" addr "$work/link" a)/$1" 2>&1)
    local status=$?
    end=$(date +%s%N)
    if [ $status -eq 0 ] || [[ $answer == *refused* ]]; then echo $(((end - start) / 1000000)); fi
}

"$link" up "$work/link" 50+10 120
status=$?
[ $status -eq 77 ] && exit 77
[ $status -eq 0 ] || { echo "FAIL: the link did not come up" >&2; exit 1; }
name=$(cat "$work/link/name")

# A listener on side a only, on its link address.
"$link" exec "$work/link" a timeout 60 python3 -c '
import socket, sys
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind((sys.argv[1], 4222)); s.listen(8)
while True:
    c, _ = s.accept(); c.close()
' "$("$link" addr "$work/link" a)" &
listener=$!
sleep 0.5

# Reached across the link, and no faster than a round trip of the delay (two crossings of at
# least 40 ms each).
ms=$(answer_ms 4222)
if [ -z "$ms" ]; then fail "side a's listener is not reached from side b"
elif [ "$ms" -lt 80 ]; then fail "a round trip took $ms ms: the link does not delay"
fi

"$link" cut "$work/link"
[ -z "$(answer_ms 4222)" ] || fail "a cut link still carried a connection"
"$link" mend "$work/link"
[ -n "$(answer_ms 4222)" ] || fail "a mended link carried nothing"

kill "$listener" 2> /dev/null
listener=""
"$link" down "$work/link"
[ "$(namespaces_of "$name")" = 0 ] || fail "namespaces left after down"
pgrep -f "$work/link" > /dev/null && fail "processes left after down: $(pgrep -af "$work/link")"

# A link whose test never takes it down goes by itself when its lifetime is over.
"$link" up "$work/short" 50+10 2 || fail "a second link did not come up"
short=$(cat "$work/short/name" 2> /dev/null)
sleep 4
[ "$(namespaces_of "$short")" = 0 ] || fail "namespaces left after the link's lifetime"
pgrep -f "$work/short" > /dev/null && fail "processes left after the link's lifetime"

[ $failures -eq 0 ] && echo "slow link: ok"
exit $((failures > 0))
