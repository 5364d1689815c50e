#!/usr/bin/env bash
# A three-node NATS cluster with JetStream on this machine, for the tests that kill nodes:
# every listener on loopback, routes between the nodes on loopback, each node's store in the
# cluster's own folder. Nodes stop by themselves when the cluster's lifetime is up, so a test
# that dies never leaves a server running.
#
#   nats_cluster.sh start DIR [LIFETIME_SECONDS]   start three nodes, wait until JetStream is
#                                                  ready on all, print the client URLs
#   nats_cluster.sh urls DIR                       the client URLs, comma-separated
#   nats_cluster.sh url DIR N                      node N's client URL (N = 1..3)
#   nats_cluster.sh kill DIR N                     kill -9 node N
#   nats_cluster.sh restart DIR N                  start node N again on its store, wait for it
#   nats_cluster.sh wait DIR [N...]                wait until the nodes (all by default) are ready
#   nats_cluster.sh reload DIR                     make every running node reread its configuration
#   nats_cluster.sh stop DIR                       stop every node and the lifetime watch
#
# DIR/extra.conf is included by every node's configuration (empty at start): a test that needs
# users or accounts writes them there and calls reload. Exits 77 (skip) when nats-server or
# curl is missing.
set -uo pipefail

NODES=3
READY_SECONDS=${NATS_CLUSTER_READY_SECONDS:-30}

die() { echo "nats_cluster: $*" >&2; exit 1; }

need_tools() {
    for tool in nats-server curl ss; do
        command -v "$tool" > /dev/null || { echo "nats_cluster: skipped: $tool is not installed" >&2; exit 77; }
    done
}

# Ports are drawn at random from a range no service of this machine uses and kept only when
# none of them is listened on: several tests run side by side.
pick_ports() {
    local count=$1 tries=0 base listening ok p
    listening=$(ss -Htan | awk '{print $4}' | sed 's/.*://' | sort -u)
    while [ $tries -lt 50 ]; do
        base=$((20000 + RANDOM % 30000))
        ok=1
        for ((p = base; p < base + count; p++)); do
            if grep -qx "$p" <<< "$listening"; then ok=0; break; fi
        done
        if [ $ok = 1 ]; then echo "$base"; return 0; fi
        tries=$((tries + 1))
    done
    return 1
}

# Node N (1-based) of a cluster whose ports start at BASE: client BASE+N-1, route BASE+3+N-1,
# monitor BASE+6+N-1.
client_port() { echo $(($(cat "$1/base") + $2 - 1)); }
route_port() { echo $(($(cat "$1/base") + NODES + $2 - 1)); }
monitor_port() { echo $(($(cat "$1/base") + 2 * NODES + $2 - 1)); }

write_config() {
    local dir=$1 n=$2 routes="" m
    for ((m = 1; m <= NODES; m++)); do
        [ "$m" = "$n" ] && continue
        routes+="    nats-route://127.0.0.1:$(route_port "$dir" "$m")"$'\n'
    done
    cat > "$dir/n$n.conf" <<EOF
server_name: n$n
listen: 127.0.0.1:$(client_port "$dir" "$n")
http: 127.0.0.1:$(monitor_port "$dir" "$n")
jetstream {
  store_dir: "$dir/n$n"
}
cluster {
  name: rediz_test
  listen: 127.0.0.1:$(route_port "$dir" "$n")
  routes: [
$routes  ]
}
include ./extra.conf
EOF
}

start_node() {
    local dir=$1 n=$2
    nats-server -c "$dir/n$n.conf" -l "$dir/n$n.log" < /dev/null > /dev/null 2>&1 &
    echo $! > "$dir/n$n.pid"
    disown
}

node_pid() { cat "$1/n$2.pid" 2>/dev/null; }

# Running: a process that is neither gone nor a zombie waiting for the machine's first
# process to reap it (which may take seconds here).
running() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2> /dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

node_alive() {
    local pid
    pid=$(node_pid "$1" "$2")
    [ -n "$pid" ] && running "$pid"
}

# Ready: the node answers its health check, which includes JetStream having a meta leader and
# being current with it.
node_ready() {
    curl -sf -m 2 "http://127.0.0.1:$(monitor_port "$1" "$2")/healthz" > /dev/null 2>&1
}

wait_nodes() {
    local dir=$1 n deadline
    shift
    local nodes=("$@")
    [ ${#nodes[@]} -gt 0 ] || nodes=(1 2 3)
    deadline=$((SECONDS + READY_SECONDS))
    for n in "${nodes[@]}"; do
        until node_ready "$dir" "$n"; do
            node_alive "$dir" "$n" || die "node $n is not running (see $dir/n$n.log)"
            [ $SECONDS -lt $deadline ] || die "node $n not ready after ${READY_SECONDS}s (see $dir/n$n.log)"
            sleep 0.1
        done
    done
}

all_urls() {
    local dir=$1 n urls=""
    for ((n = 1; n <= NODES; n++)); do
        urls+="${urls:+,}nats://127.0.0.1:$(client_port "$dir" "$n")"
    done
    echo "$urls"
}

stop_all() {
    local dir=$1 n pid
    for ((n = 1; n <= NODES; n++)); do
        pid=$(node_pid "$dir" "$n")
        [ -n "$pid" ] && kill "$pid" 2> /dev/null
    done
    for ((n = 1; n <= NODES; n++)); do
        pid=$(node_pid "$dir" "$n")
        [ -n "$pid" ] || continue
        for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
        kill -9 "$pid" 2> /dev/null
        rm -f "$dir/n$n.pid"
    done
    pid=$(cat "$dir/watch.pid" 2>/dev/null)
    [ -n "$pid" ] && kill "$pid" 2> /dev/null
    rm -f "$dir/watch.pid"
}

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || die "usage: nats_cluster.sh start|urls|url|kill|restart|wait|reload|stop DIR [N]"
case $cmd in
    start)
        need_tools
        mkdir -p "$dir" || die "cannot make $dir"
        dir=$(cd "$dir" && pwd)
        lifetime=${3:-600}
        base=$(pick_ports $((3 * NODES))) || die "no free ports"
        echo "$base" > "$dir/base"
        : > "$dir/extra.conf"
        for ((n = 1; n <= NODES; n++)); do
            mkdir -p "$dir/n$n"
            write_config "$dir" "$n"
            start_node "$dir" "$n"
        done
        # The lifetime watch: a test that dies before its stop still leaves no server behind.
        ( sleep "$lifetime" & sleeper=$!
          trap 'kill $sleeper; exit 0' TERM
          wait $sleeper
          for ((n = 1; n <= NODES; n++)); do
              pid=$(node_pid "$dir" "$n"); [ -n "$pid" ] && kill -9 "$pid" 2> /dev/null
          done ) < /dev/null > /dev/null 2>&1 &
        echo $! > "$dir/watch.pid"
        disown
        if ! (wait_nodes "$dir"); then stop_all "$dir"; exit 1; fi
        all_urls "$dir"
        ;;
    urls) all_urls "$dir" ;;
    url) echo "nats://127.0.0.1:$(client_port "$dir" "${3:?node}")" ;;
    kill)
        pid=$(node_pid "$dir" "${3:?node}")
        [ -n "$pid" ] || die "node $3 has no pid"
        kill -9 "$pid" 2> /dev/null
        # Gone for certain before the test goes on: the kill is the fault being tested.
        for _ in $(seq 100); do running "$pid" || break; sleep 0.05; done
        rm -f "$dir/n$3.pid"
        ;;
    restart)
        n=${3:?node}
        node_alive "$dir" "$n" && die "node $n is still running"
        start_node "$dir" "$n"
        wait_nodes "$dir" "$n"
        ;;
    wait) shift 2; wait_nodes "$dir" "$@" ;;
    reload)
        for ((n = 1; n <= NODES; n++)); do
            pid=$(node_pid "$dir" "$n")
            [ -n "$pid" ] && kill -HUP "$pid" 2> /dev/null
        done
        ;;
    stop) stop_all "$dir" ;;
    *) die "unknown command $cmd" ;;
esac
