#!/usr/bin/env bash
# Measured runs of online play (figures for the README, not tests): real rediz_server, its
# nats-server and game processes, played by tests/online/support/seat_driver.
#
#   scripts/online-figures.sh link BUILD [GAMES]
#       key -> frame latency through a link of 100 +- 20 ms a round trip: the server's side in
#       one network namespace, the players in another (tests/online/support/slow_link.sh)
#   scripts/online-figures.sh load BUILD GAMES [SECONDS] [THINK_MS] [RAMP]
#       GAMES two-seat games played at once for SECONDS (default 60), a key every THINK_MS
#       (default 1000) a game, after they joined one after another over RAMP seconds (default 30); the lobby, nats-server and game processes on cores 0 and 1
#       (taskset), the players on core 2. Prints the latency, the CPU the server side used,
#       the messages a second and the memory of the game processes.
#
# BUILD is a build folder with rediz, rediz_server and tests/seat_driver (a Release build with
# the tests: cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release). Everything it starts is
# stopped at the end; its files are in a temporary folder, removed unless KEEP=1.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:?link or load}
build=$(cd "${2:?build folder}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/online-figures.XXXXXX")
link="$here/tests/online/support/slow_link.sh"
lobby=""

finish() {
    [ -n "$lobby" ] && kill "$lobby" 2> /dev/null && wait "$lobby" 2> /dev/null
    [ "$mode" = link ] && "$link" down "$work/link" 2> /dev/null
    [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap finish EXIT

# A script of a two-player game long enough for any run: the clans, then months of rest.
keys="$work/game.keys"
{ printf '1<enter>1'; printf '2<enter>1'; for _ in $(seq 400); do printf '<space>8'; done; } > "$keys"

# run_side COMMAND...: on the server's side (in its namespace for the link, else here).
run_side() {
    if [ "$mode" = link ]; then "$link" exec "$work/link" a "$@"; else "$@"; fi
}

start_lobby() {
    local listen=$1 port=$2
    local args=(run --store="$work/store" --listen="$listen" --port="$port" --data="$build/data")
    # Started straight (not through a function) so that $! is the lobby itself.
    if [ "$mode" = link ]; then
        "$link" exec "$work/link" a "$build/rediz_server" "${args[@]}" > "$work/lobby.log" 2>&1 &
    else
        taskset -c 0,1 "$build/rediz_server" "${args[@]}" > "$work/lobby.log" 2>&1 &
    fi
    lobby=$!
    for _ in $(seq 100); do
        [ -f "$work/store/nats.url" ] && run_side "$build/rediz_server" status --store="$work/store" > /dev/null 2>&1 &&
            return 0
        sleep 0.1
    done
    echo "the lobby did not start: $(cat "$work/lobby.log")" >&2
    exit 1
}

new_games() {
    local n=$1 i
    : > "$work/games"
    for ((i = 0; i < n; i++)); do
        run_side "$build/rediz_server" new --players=2 --store="$work/store" | head -1 |
            sed "s|\$| 2 $keys|" >> "$work/games"
    done
}

# Sums utime + stime (clock ticks) of the processes whose pids are given.
cpu_ticks() {
    local total=0 pid t
    for pid in "$@"; do
        t=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2> /dev/null) || continue
        total=$((total + t))
    done
    echo $total
}

server_pids() {
    local nats
    nats=$(cat "$work/store/nats.pid" 2> /dev/null)
    echo "$lobby $nats $(pgrep -P "$lobby" | tr '\n' ' ')"
}

case $mode in
    link)
        games=${3:-4}
        "$link" up "$work/link" 50+10 900 || exit $?
        addr=$("$link" addr "$work/link" a)
        start_lobby "$addr" 4222
        new_games "$games"
        # The players' side reads the lobby's secret from the shared folder.
        "$link" exec "$work/link" b "$build/tests/seat_driver" --nats="nats://$addr:4222" \
            --secret-file="$work/store/lobby.secret" --games="$work/games" --seconds=60 --until=time \
            --think-ms=300 --latencies="$work/latencies" --report="$work/report" > /dev/null 2>&1
        ;;
    load)
        games=${3:?games}
        seconds=${4:-60}
        think=${5:-1000}
        ramp=${6:-30}
        start_lobby 127.0.0.1 24300
        new_games "$games"
        # Every game's process is woken by its seats' hellos and replays its short log; the
        # driver's first seconds are those starts, not the load: it plays for ramp + 10 more.
        warm=$((ramp + 10))
        taskset -c 2 "$build/tests/seat_driver" --nats=nats://127.0.0.1:24300 \
            --secret-file="$work/store/lobby.secret" --games="$work/games" --seconds=$((seconds + warm)) \
            --warmup=$warm --ramp="$ramp" --until=time --think-ms="$think" --latencies="$work/latencies" --report="$work/report" \
            > /dev/null 2>&1 &
        driver=$!
        sleep $warm
        live=$(pgrep -P "$lobby" -c)
        before=$(cpu_ticks $(server_pids))
        start=$(date +%s.%N)
        sleep "$seconds"
        after=$(cpu_ticks $(server_pids))
        end=$(date +%s.%N)
        rss=0
        own=0
        for pid in $(pgrep -P "$lobby"); do
            rss=$((rss + $(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo 0)))
            own=$((own + $(awk '/^Private_(Clean|Dirty):/ {s += $2} END {print s + 0}' "/proc/$pid/smaps_rollup" 2> /dev/null || echo 0)))
        done
        wait $driver
        tick=$(getconf CLK_TCK)
        echo "live game processes: $live (of $games games)"
        awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v t="$tick" \
            'BEGIN { printf "server side CPU: %.2f cores of 2 (%.1f s in %.1f s)\n", (a - b) / t / (e - s), (a - b) / t, e - s }'
        echo "game processes' memory: $((rss / 1024)) MB resident, $((own / 1024)) MB their own pages"
        ;;
    *) echo "link or load" >&2; exit 2 ;;
esac
cat "$work/report"
sort -n "$work/latencies" | awk '{v[NR] = $1} END {
    if (NR) printf "latency ms: n %d  p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", NR, v[int(NR * .5) + 1],
        v[int(NR * .9) + 1], v[int(NR * .99) + 1], v[NR] }'
