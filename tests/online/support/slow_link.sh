#!/usr/bin/env bash
# A slow link between two network namespaces that the test makes itself: side "a" (the
# server's) and side "b" (the players'), each with a tap interface on a virtual switch of its
# own, and a wire filter between the switches that delays every frame. Nothing of it touches
# the machine's own interfaces, and the addresses exist only inside the two namespaces.
#
#   slow_link.sh up DIR [DELAY [LIFETIME_SECONDS]]   make the link; DELAY is each direction's
#                                                    extra delay in ms, "MEAN+SPREAD" (default
#                                                    50+10, so 100 +- 20 ms a round trip)
#   slow_link.sh exec DIR a|b COMMAND [ARGS...]      run a command on one side
#   slow_link.sh addr DIR a|b                        that side's address
#   slow_link.sh cut DIR                             drop every packet between the sides
#   slow_link.sh mend DIR                            let them through again
#   slow_link.sh loss DIR PERCENT                    drop PERCENT of the packets from b to a
#   slow_link.sh down DIR                            remove it all
#
# The delay comes from the wire filter; cutting and loss are nftables rules inside side a (the
# kernel has no queueing discipline for delay). A lifetime watch takes the link down by itself
# when its test never does. Exits 77 (skip) with the reason where namespaces, taps or the tools
# are not to be had.
set -uo pipefail

ADDR_A=10.199.77.1
ADDR_B=10.199.77.2

die() { echo "slow_link: $*" >&2; exit 1; }
skip() { echo "slow_link: skipped: $*" >&2; exit 77; }

ns_name() { cat "$1/name"; }

# Running: a process that is neither gone nor a zombie waiting for the machine's first
# process to reap it (which may take seconds here).
running() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2> /dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

# The switches and the wire filter keep nothing worth a clean stop.
kill_pidfile() {
    local pid
    pid=$(cat "$1" 2>/dev/null) || return 0
    [ -n "$pid" ] && kill "-${2:-KILL}" "$pid" 2> /dev/null
    for _ in $(seq 40); do running "$pid" || break; sleep 0.05; done
    rm -f "$1"
}

take_down() {
    local dir=$1 name
    name=$(ns_name "$dir" 2>/dev/null) || return 0
    kill_pidfile "$dir/wire.pid"
    kill_pidfile "$dir/switch_a.pid"
    kill_pidfile "$dir/switch_b.pid"
    ip netns del "$name-a" 2> /dev/null
    ip netns del "$name-b" 2> /dev/null
    # The watch ends its own sleep on TERM.
    [ "${2:-}" = from_watch ] || kill_pidfile "$dir/watch.pid" TERM
    rm -rf "$dir/watch.pid" "$dir/name" "$dir/switch_a" "$dir/switch_b"
}

bring_up() {
    local dir=$1 delay=$2 lifetime=$3 name side
    [ "$(id -u)" = 0 ] || skip "making network namespaces needs root"
    for tool in ip vde_switch wirefilter nft; do
        command -v "$tool" > /dev/null || skip "$tool is not installed (tools/install-deps.sh --dev)"
    done
    [ -c /dev/net/tun ] || skip "no /dev/net/tun for the tap interfaces"
    mkdir -p "$dir" || die "cannot make $dir"
    # The name carries the pid so that links of tests run side by side do not meet.
    name="rzlink$$"
    ip netns add "$name-a" 2> /dev/null || skip "this machine does not let a test make network namespaces"
    echo "$name" > "$dir/name"
    ip netns add "$name-b" || { take_down "$dir"; die "cannot make namespace $name-b"; }
    for side in a b; do
        ip netns exec "$name-$side" ip link set lo up
        ip netns exec "$name-$side" vde_switch -sock "$dir/switch_$side" -tap "tap$side" \
            -daemon -pidfile "$dir/switch_$side.pid" < /dev/null > /dev/null 2>&1 ||
            { take_down "$dir"; skip "no tap interface in a namespace (vde_switch -tap failed)"; }
    done
    for _ in $(seq 50); do
        [ -S "$dir/switch_a/ctl" ] && [ -S "$dir/switch_b/ctl" ] && break
        sleep 0.05
    done
    wirefilter -v "$dir/switch_a:$dir/switch_b" -d "$delay" --daemon --pidfile "$dir/wire.pid" \
        < /dev/null > /dev/null 2>&1 || { take_down "$dir"; die "wirefilter failed"; }
    ip netns exec "$name-a" ip addr add "$ADDR_A/24" dev tapa
    ip netns exec "$name-b" ip addr add "$ADDR_B/24" dev tapb
    ip netns exec "$name-a" ip link set tapa up
    ip netns exec "$name-b" ip link set tapb up
    # The side's own table, empty until a test cuts the link or adds loss.
    ip netns exec "$name-a" nft add table inet rzlink
    ip netns exec "$name-a" nft add chain inet rzlink input '{ type filter hook input priority 0; }'
    ( sleep "$lifetime" & sleeper=$!
      trap 'kill $sleeper; exit 0' TERM
      wait $sleeper
      "$0" down "$dir" from_watch ) < /dev/null > /dev/null 2>&1 &
    echo $! > "$dir/watch.pid"
    disown
    # The link is up once a packet crosses it both ways: a connection to a port nobody
    # listens on is refused only by an answer from the other side.
    local answer
    for _ in $(seq 20); do
        answer=$(ip netns exec "$name-b" timeout 2 bash -c "exec 3<>/dev/tcp/$ADDR_A/9" 2>&1)
        [[ $answer == *refused* ]] && return 0
        sleep 0.1
    done
    take_down "$dir"
    die "no packet crossed the link"
}

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || die "usage: slow_link.sh up|exec|addr|cut|mend|loss|down DIR ..."
case $cmd in
    up)
        dir=$(mkdir -p "$dir" && cd "$dir" && pwd) || die "cannot make $2"
        bring_up "$dir" "${3:-50+10}" "${4:-600}"
        ;;
    exec)
        side=${3:?side}
        shift 3
        exec ip netns exec "$(ns_name "$dir")-$side" "$@"
        ;;
    addr)
        case ${3:?side} in a) echo $ADDR_A ;; b) echo $ADDR_B ;; *) die "side a or b" ;; esac
        ;;
    cut)
        ip netns exec "$(ns_name "$dir")-a" nft flush chain inet rzlink input
        ip netns exec "$(ns_name "$dir")-a" nft add rule inet rzlink input iifname tapa drop
        ;;
    loss)
        ip netns exec "$(ns_name "$dir")-a" nft flush chain inet rzlink input
        ip netns exec "$(ns_name "$dir")-a" nft add rule inet rzlink input iifname tapa \
            numgen random mod 100 '<' "${3:?percent}" drop
        ;;
    mend) ip netns exec "$(ns_name "$dir")-a" nft flush chain inet rzlink input ;;
    down) take_down "$dir" "${3:-}" ;;
    *) die "unknown command $cmd" ;;
esac
