// Measured runs of the game process, for the figures in the README; not part of the test
// run (they are DISABLED_): run them with
//   build/tests/test_online --gtest_also_run_disabled_tests --gtest_filter='NetHostMeasure.*'
// on a Release build. They print what they measured and check only that the game ran.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/key_script.h"
#include "online/key_log.h"
#include "online/key_log_stream.h"
#include "online/seat_messages.h"
#include "online_game.h"
#include "tests/support/run_program.h"

namespace {

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// The keys, seats and latencies of the 2, 3 and 4 player scripts played through one process
// each: key to frame, bytes a frame, the process's memory.
TEST(NetHostMeasure, DISABLED_KeyToFrameBytesAndMemory) {
    for (const HotSeatScript& script : hot_seat_scripts()) {
        OnlineGame g;
        ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), script.players, 1));
        pid_t process = start_game_process(g, 1);
        SeatPlay play = seat_play(script);
        ASSERT_TRUE(play_seats(g, play, play.code.size(), {process}, 60));
        EXPECT_EQ(wait_process(process, 10), 0);
        std::printf("%s: %zu keys, key to frame p50 %.2f ms p99 %.2f ms max %.2f ms; %ld frames, %.0f bytes a "
                    "frame; peak resident %ld KB, of it its own %ld KB\n",
                    script.name, play.key_to_frame_ms.size(), percentile(play.key_to_frame_ms, 0.5),
                    percentile(play.key_to_frame_ms, 0.99), percentile(play.key_to_frame_ms, 1.0), play.frames,
                    play.frames ? static_cast<double>(play.frame_bytes) / static_cast<double>(play.frames) : 0.0,
                    play.peak_kb, play.private_kb);
    }
}

// A one-player game of the shipped scenario whose player rests while the computer plays,
// until his clan falls: its whole log read and replayed by a new process.
TEST(NetHostMeasure, DISABLED_RebuildFromTheLog) {
    const int years_keys = 20000;
    std::string keys = "112"
                       "24<enter>1";
    for (int i = 0; i < years_keys; ++i) keys += "<esc>8<f5>";
    OnlineGame g;
    ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), 1, 7));
    ASSERT_TRUE(copy_game_data(g.dir)) << "the shipped data files are not built";
    // The keys as the game takes them: a headless run records them, up to its game over.
    HeadlessRun run;
    run.dir = g.dir;
    run.keys = keys;
    run.options = {"--seed=7", "--record=" + g.dir + "/taken.keys"};
    run_headless(run);
    std::string taken = read_file(g.dir + "/taken.keys");
    static uint16_t codes[KEY_SCRIPT_MAX];
    int bad = 0, n = parse_key_script(taken.data(), static_cast<int>(taken.size()), codes, KEY_SCRIPT_MAX, &bad);
    ASSERT_GT(n, 0);
    online::LogContents log;
    ASSERT_EQ(online::read_log(g.lobby.js, online::log_subject(g.game), log), online::ReadResult::read);
    uint64_t last = log.last_sequence, seq = 0;
    for (int i = 0; i < n; ++i) {
        std::string line = online::format_record(online::key_record(i < 3 ? 0 : 1, codes[i]));
        ASSERT_EQ(online::append_record(g.lobby.js, online::log_subject(g.game), line, last, "lobby", seq),
                  online::AppendResult::appended);
        last = seq;
    }
    for (int round = 0; round < 3; ++round) {
        pid_t process = start_game_process(g, round, 1);
        EXPECT_EQ(wait_process(process, 60), 0);
        std::string err = read_file(g.dir + "/process-" + std::to_string(round) + ".err");
        std::printf("%d keys: %s", n, err.substr(0, err.find('\n') + 1).c_str());
    }
}

long cpu_ticks(pid_t pid) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Fields after the name: state is the 3rd; utime and stime the 14th and 15th.
    long utime = 0, stime = 0;
    std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
    return utime + stime;
}

// Many live games, each awaiting its first player's key, their two seats saying hello every
// 5 s as the clients do: the CPU they take together while they wait, and the server's.
TEST(NetHostMeasure, DISABLED_IdleLiveGames) {
    const int games = 500, seconds = 20;
    OnlineGame g;
    ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), 2, 1));
    std::vector<std::string> ids;
    std::vector<pid_t> pids;
    for (int i = 0; i < games; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%012x", 0xabc000 + i);
        ids.push_back(id);
        ASSERT_TRUE(add_online_game(&g, id));
        pids.push_back(start_game_process(g, 100 + i, 60, id));
    }
    auto hellos = [&] {
        for (const std::string& id : ids)
            for (int s = 1; s <= 2; ++s)
                natsConnection_PublishString(g.lobby.conn, online::seat_subject(id, s, "hello").c_str(),
                                             "hello 0");
        natsConnection_Flush(g.lobby.conn);
    };
    hellos();
    sleep(5);  // every process up and live
    long before = 0, server_before = cpu_ticks(g.server.pid);
    for (pid_t p : pids) before += cpu_ticks(p);
    for (int t = 0; t < seconds; t += 5) {
        hellos();
        sleep(5);
    }
    long after = 0, server_after = cpu_ticks(g.server.pid);
    int alive = 0;
    for (pid_t p : pids) {
        after += cpu_ticks(p);
        if (kill(p, 0) == 0) ++alive;
    }
    double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("%d live games (%d still running) for %d s: game processes %.2f s of CPU (%.1f %% of a core), "
                "nats-server %.2f s\n",
                games, alive, seconds, (after - before) / hz, 100.0 * (after - before) / hz / seconds,
                (server_after - server_before) / hz);
    for (pid_t p : pids) kill(p, SIGKILL);
    for (pid_t p : pids) wait_process(p, 10);
    EXPECT_EQ(alive, games);
}

}  // namespace
