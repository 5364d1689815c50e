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
#include "online/link.h"
#include "online/nats_session.h"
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

// The screens of a seat's trace that it was shown while another seat held the keyboard alone
// ("waiting"), how many it had in all, and how many of its own turns showed its menu.
std::vector<std::string> waiting_screens(const std::string& trace, int* frames, int* menus) {
    std::vector<std::string> waiting;
    *frames = 0;
    size_t at = 0;
    while ((at = trace.find("== frame ", at)) != std::string::npos) {
        size_t next = trace.find("\n== ", at + 1);
        std::string screen = trace.substr(at, next == std::string::npos ? std::string::npos : next - at);
        ++*frames;
        std::string head = screen.substr(0, screen.find('\n'));
        if (head.find(": waiting") != std::string::npos) waiting.push_back(screen);
        if (head.find(": your turn") != std::string::npos && screen.find(u8"(1)情報") != std::string::npos) ++*menus;
        at = next == std::string::npos ? trace.size() : next;
    }
    return waiting;
}

// No seat is shown another player's menu or status panel while that player plays alone.
void expect_no_leaks(const std::string& dir, int players) {
    int waiting = 0, menus = 0;
    for (int seat = 1; seat <= players; ++seat) {
        int frames = 0;
        std::string trace = read_file(dir + "/seat" + std::to_string(seat) + "/seat.trace");
        std::vector<std::string> screens = waiting_screens(trace, &frames, &menus);
        EXPECT_GT(frames, 0) << "seat " << seat << " was shown nothing";
        waiting += static_cast<int>(screens.size());
        for (const std::string& screen : screens) {
            EXPECT_EQ(screen.find(u8"(1)情報"), std::string::npos) << "seat " << seat << " saw a menu\n" << screen;
            EXPECT_EQ(screen.find(u8"　金　："), std::string::npos) << "seat " << seat << " saw a panel\n" << screen;
        }
    }
    EXPECT_GT(waiting, 0) << "no seat ever waited for another";
    EXPECT_GT(menus, 0) << "the menu looked for is not the one the players see";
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

        expect_no_leaks(dir, script.players);
        std::string game_dir = lobby.store + "/games/" + game.id;
        EXPECT_TRUE(read_file(game_dir + "/rediz.sav") == expected)
            << "the online game's save differs\n" << read_file(game_dir + "/game.log");
        CommandRun log = run_server_command(lobby, {"log", game.id, "--keys=" + dir + "/log.keys"});
        ASSERT_EQ(log.status, 0) << log.err;
        EXPECT_TRUE(save_of_replay(dir + "/log.keys", log.out) == expected) << "the log's replay differs\n" << log.out;
    }
}

// The number of records in a game's log, as the lobby's user reads it.
size_t log_length(const LobbyProcess& lobby, const std::string& game) {
    CommandRun r = run_server_command(lobby, {"log", game, "--keys=" + lobby.store + "/../count.keys"});
    if (r.status != 0) return 0;
    std::string keys = read_file(lobby.store + "/../count.keys");
    size_t n = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == '\n' && i + 1 < keys.size() && keys[i + 1] != '#') ++n;
    return n;
}

// A seat that sends what a broken or hostile client might, on its own subjects (the server
// refuses it the others): nothing of it may be logged or change the game.
void send_junk(const OnlineLink& link, const std::string& game, int seat) {
    NatsSession s;
    NatsConnectOptions options;
    std::string why;
    ASSERT_EQ(nats_open(&s, link_nats_url(link), game + "-" + std::to_string(seat), link.secret, options, &why),
              nats_opened)
        << why;
    std::string key = "rediz." + game + "." + std::to_string(seat) + ".key";
    std::string hello = "rediz." + game + "." + std::to_string(seat) + ".hello";
    const std::string junk[] = {"", "x", "3", "3 ", "3 561 7", "-1 561", "3 -561", "3 99999999", "03 561",
                                "3 0", std::string(40, '9'), std::string(5000, 'k'), std::string("3\0" "561", 5), "999 561"};
    for (const std::string& j : junk) natsConnection_Publish(s.conn, key.c_str(), j.data(), static_cast<int>(j.size()));
    // A flood of one well-formed key while the seat is not awaited: none is taken.
    for (int i = 0; i < 500; ++i) natsConnection_PublishString(s.conn, key.c_str(), "3 561");
    for (const char* h : {"hello", "hello -1", "hello x", "bye 0"}) natsConnection_PublishString(s.conn, hello.c_str(), h);
    natsConnection_Flush(s.conn);
    nats_close(&s);
}

TEST(OnlinePlay, JunkFromASeatAndAKilledNatsServerChangeNothing) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    const HotSeatScript& script = hot_seat_scripts()[1];  // three players, a war between two
    SCOPED_TRACE(script.name);
    HeadlessRun run;
    run.dir = fresh_dir("hot-seat");
    write_fixture_data(run.dir);
    run.keys = script.keys();
    run.options = {"--seed=1", "--players=3"};
    run.guard_seconds = 60;
    run_headless(run);
    ASSERT_TRUE(file_exists(run.dir + "/rediz.sav"));
    std::string expected = read_file(run.dir + "/rediz.sav");

    std::string dir = fresh_dir("online");
    std::string data = dir + "/data";
    mkdir(data.c_str(), 0755);
    write_fixture_data(data);
    LobbyProcess lobby;
    ASSERT_TRUE(start_lobby(&lobby, dir, REDIZ_BIN, {"--data=" + data, "--game-option=--tick-ms=0"}))
        << read_file(dir + "/lobby.log");
    NewGame game = new_game(lobby, {"--players=3", "--seed=1"});
    ASSERT_EQ(game.links.size(), 3u);
    OnlineLink seat3;
    ASSERT_EQ(parse_link(game.links[2], &seat3), link_ok);

    // Seat 3 is not awaited at the start (seat 1 chooses his clan first). Its junk wakes the
    // game, which must take none of it.
    send_junk(seat3, game.id, 3);
    sleep_ms(1500);
    EXPECT_EQ(log_length(lobby, game.id), 3u) << "only the title's answers are in the log";

    std::vector<pid_t> clients;
    for (int seat = 1; seat <= 3; ++seat) {
        std::string seat_dir = dir + "/seat" + std::to_string(seat);
        mkdir(seat_dir.c_str(), 0755);
        write_file(seat_dir + "/seat.keys", seat_keys(script, seat));
        clients.push_back(start_client(game.links[static_cast<size_t>(seat - 1)], seat_dir));
    }
    // Mid-game the NATS server is killed; the lobby starts it again and everyone comes back.
    double until = monotonic_seconds() + 30;
    while (log_length(lobby, game.id) < 12 && monotonic_seconds() < until) sleep_ms(100);
    size_t before_kill = log_length(lobby, game.id);
    pid_t nats = lobby_nats_pid(lobby);
    ASSERT_GT(nats, 0);
    kill(nats, SIGKILL);
    std::vector<int> status = wait_clients(clients, 150);
    for (size_t i = 0; i < status.size(); ++i)
        EXPECT_EQ(status[i], 0) << "seat " << i + 1 << ": " << read_file(dir + "/seat" + std::to_string(i + 1) + "/seat.log");
    EXPECT_NE(lobby_nats_pid(lobby), nats) << "the lobby started its nats-server again";
    EXPECT_GE(before_kill, 12u) << "the kill came mid-game";

    std::string game_dir = lobby.store + "/games/" + game.id;
    CommandRun log = run_server_command(lobby, {"log", game.id, "--keys=" + dir + "/log.keys"});
    ASSERT_EQ(log.status, 0) << log.err;
    EXPECT_TRUE(save_of_replay(dir + "/log.keys", log.out) == expected)
        << "the log's replay differs\n" << log.out << read_file(game_dir + "/game.log");
    EXPECT_EQ(log_length(lobby, game.id), static_cast<size_t>(keys_in(script.keys())))
        << "the log holds the script's keys, no more";
}

}  // namespace
