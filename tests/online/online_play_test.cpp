// Online games end to end, as players meet them: `rediz_server run` with its own nats-server,
// `rediz_server new`, the game process it wakes, and one `rediz --join=LINK` headless client a
// seat holding that seat's keys of a hot-seat script. The game comes out as the same game the
// players would have played at one keyboard, and its log, as `rediz_server log` writes it,
// replays offline to the same save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lobby_process.h"
#include "server/child_processes.h"
#include "tests/support/hot_seat_scripts.h"
#include "tests/support/nats_server_process.h"
#include "tests/support/run_program.h"

namespace {

// One seat's keys of a script: the pieces its player presses (the title's are the server's).
std::string seat_keys(const HotSeatScript& script, int seat) {
    std::string keys;
    for (const SeatKeys& p : script.pieces)
        if (p.seat == seat) keys += p.keys;
    return keys;
}

pid_t start_client(const std::string& link, const std::string& dir) {
    std::vector<std::string> argv = {REDIZ_BIN, "--join=" + link, "--host=headless", "--keys=" + dir + "/seat.keys",
                                     "--idle=8", "--trace=" + dir + "/seat.trace", "--dump=" + dir + "/seat.dump"};
    return start_child(argv, dir, {}, dir + "/seat.log");
}

// The exit status of each client, waiting at most `seconds` for them all (-1: still running,
// then killed).
std::vector<int> wait_clients(const std::vector<pid_t>& pids, double seconds) {
    std::vector<int> status(pids.size(), -1);
    double until = monotonic_seconds() + seconds;
    size_t left = pids.size();
    while (left && monotonic_seconds() < until) {
        for (size_t i = 0; i < pids.size(); ++i) {
            int s;
            if (status[i] == -1 && waitpid(pids[i], &s, WNOHANG) == pids[i]) {
                status[i] = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
                --left;
            }
        }
        sleep_ms(50);
    }
    for (size_t i = 0; i < pids.size(); ++i)
        if (status[i] == -1) stop_child(pids[i], 1000);
    return status;
}

std::string save_of_replay(const std::string& keys_file, const std::string& options) {
    HeadlessRun run;
    run.dir = fresh_dir("replay");
    write_fixture_data(run.dir);
    run.keys = read_file(keys_file);
    size_t at = 0;
    while (at < options.size()) {
        size_t space = options.find_first_of(" \n", at);
        if (space == std::string::npos) space = options.size();
        if (space > at) run.options.push_back(options.substr(at, space - at));
        at = space + 1;
    }
    run.guard_seconds = 60;
    run_headless(run);
    return file_exists(run.dir + "/rediz.sav") ? read_file(run.dir + "/rediz.sav") : std::string();
}

TEST(OnlinePlay, SeatsThroughTheServerPlayTheHotSeatGameAndItsLogReplaysIt) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    for (const HotSeatScript& script : hot_seat_scripts()) {
        SCOPED_TRACE(script.name);
        std::string expected;
        {
            HeadlessRun run;
            run.dir = fresh_dir("hot-seat");
            write_fixture_data(run.dir);
            run.keys = script.keys();
            run.options = {"--seed=1", "--players=" + std::to_string(script.players)};
            run.guard_seconds = 60;
            run_headless(run);
            ASSERT_TRUE(file_exists(run.dir + "/rediz.sav")) << "the hot-seat script saves";
            expected = read_file(run.dir + "/rediz.sav");
        }
        std::string dir = fresh_dir("online");
        std::string data = dir + "/data";
        mkdir(data.c_str(), 0755);
        write_fixture_data(data);
        LobbyProcess lobby;
        ASSERT_TRUE(start_lobby(&lobby, dir, REDIZ_BIN, {"--data=" + data, "--game-option=--tick-ms=0"}))
            << read_file(dir + "/lobby.log");
        NewGame game = new_game(lobby, {"--players=" + std::to_string(script.players), "--seed=1"});
        ASSERT_EQ(game.links.size(), static_cast<size_t>(script.players));

        std::vector<pid_t> clients;
        for (int seat = 1; seat <= script.players; ++seat) {
            std::string seat_dir = dir + "/seat" + std::to_string(seat);
            mkdir(seat_dir.c_str(), 0755);
            write_file(seat_dir + "/seat.keys", seat_keys(script, seat));
            clients.push_back(start_client(game.links[static_cast<size_t>(seat - 1)], seat_dir));
        }
        std::vector<int> status = wait_clients(clients, 120);
        for (size_t i = 0; i < status.size(); ++i)
            EXPECT_EQ(status[i], 0) << "seat " << i + 1 << ": " << read_file(dir + "/seat" + std::to_string(i + 1) + "/seat.log");

        std::string game_dir = lobby.store + "/games/" + game.id;
        EXPECT_TRUE(read_file(game_dir + "/rediz.sav") == expected)
            << "the online game's save differs\n" << read_file(game_dir + "/game.log");
        CommandRun log = run_server_command(lobby, {"log", game.id, "--keys=" + dir + "/log.keys"});
        ASSERT_EQ(log.status, 0) << log.err;
        EXPECT_TRUE(save_of_replay(dir + "/log.keys", log.out) == expected) << "the log's replay differs\n" << log.out;
    }
}

}  // namespace
