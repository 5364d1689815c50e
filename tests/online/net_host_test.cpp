// The game process of an online game through a real nats-server: seats at their own
// machines (one client a seat, each sending its keys when its frame says its turn has come)
// play the hot-seat scripts to the same saved game as the players at one keyboard; the log
// the process kept replays offline to it too; a process killed mid-game is replaced by one
// that replays the log and goes on; of two processes for one game exactly one appends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "online_game.h"
#include "tests/support/run_program.h"

namespace {

// The log's keys replayed at one keyboard, as `rediz_server log` gives them.
std::string replayed_save(OnlineGame& g) {
    HeadlessRun run;
    run.dir = fresh_dir("replay");
    write_fixture_data(run.dir);
    run.keys = log_as_script(g);
    run.options = {"--seed=" + std::to_string(g.seed), "--players=" + std::to_string(g.players)};
    run.guard_seconds = 60;
    run_headless(run);
    return file_exists(run.dir + "/rediz.sav") ? read_file(run.dir + "/rediz.sav") : std::string();
}

TEST(NetHost, SeatsApartPlayTheSameGameAsPlayersAtOneKeyboard) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    for (const HotSeatScript& script : hot_seat_scripts()) {
        SCOPED_TRACE(script.name);
        std::string expected = hot_seat_save(script.keys(), script.players, 1);
        ASSERT_FALSE(expected.empty()) << "the hot-seat script saves";
        OnlineGame g;
        ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), script.players, 1));
        pid_t process = start_game_process(g, 1);
        SeatPlay play = seat_play(script);
        EXPECT_TRUE(play_seats(g, play, play.code.size(), {process}, 60)) << "the game did not end in time";
        EXPECT_EQ(wait_process(process, 10), 0) << read_file(g.dir + "/process-1.err");
        ASSERT_TRUE(file_exists(g.dir + "/rediz.sav"));
        EXPECT_TRUE(read_file(g.dir + "/rediz.sav") == expected) << "the online game's save differs";
        EXPECT_TRUE(replayed_save(g) == expected) << "the log does not replay to the same save";
        // While a player is at his menu, the others see the waiting view, never his menu or
        // his country's figures; and each seat is sent what it may read again (F1).
        EXPECT_TRUE(play.leaks.empty()) << play.leaks.size() << " screens, the first:\n"
                                        << (play.leaks.empty() ? "" : play.leaks[0]);
        EXPECT_GT(play.waiting_views, 0);
        EXPECT_GT(play.history_lines, 0);
        // The quit ended the game: the status says so, with no process.
        std::string status = game_status(g);
        EXPECT_NE(status.find("\"month\":2,"), std::string::npos) << status;
        EXPECT_NE(status.find("\"pid\":0,\"over\":true}"), std::string::npos) << status;
    }
}

TEST(NetHost, AProcessKilledAnywhereIsReplacedByOneThatGoesOn) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    const HotSeatScript& script = hot_seat_scripts()[0];
    std::string expected = hot_seat_save(script.keys(), script.players, 1);
    OnlineGame g;
    ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), script.players, 1));
    SeatPlay play = seat_play(script);
    // Killed while it awaits: the second player's clan choice (key 3), the defender's press at
    // his hand-over (20), the battle between the players (23), and a turn's menu (28).
    int n = 1;
    for (size_t at : {3u, 20u, 23u, 28u}) {
        pid_t process = start_game_process(g, n++);
        ASSERT_TRUE(play_seats(g, play, at, {process}, 30)) << "up to key " << at;
        kill(process, SIGKILL);
        EXPECT_EQ(wait_process(process, 10), 128 + SIGKILL);
    }
    pid_t last = start_game_process(g, n);
    EXPECT_TRUE(play_seats(g, play, play.code.size(), {last}, 60));
    EXPECT_EQ(wait_process(last, 10), 0) << read_file(g.dir + "/process-" + std::to_string(n) + ".err");
    int keys = 0;
    log_as_script(g, &keys);
    EXPECT_EQ(static_cast<size_t>(keys), play.code.size() + 3) << "a key lost or taken twice";
    EXPECT_TRUE(file_exists(g.dir + "/rediz.sav") && read_file(g.dir + "/rediz.sav") == expected);
}

// Among the seats' keys, a flood of what the game must not take, before every key: nothing
// of it is logged, and the game is the same.
TEST(NetHost, WhatTheGameMustNotTakeIsNeitherLoggedNorApplied) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    const HotSeatScript& script = hot_seat_scripts()[1];
    std::string expected = hot_seat_save(script.keys(), script.players, 1);
    OnlineGame g;
    ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), script.players, 1));
    SeatPlay play = seat_play(script);
    play.noise = true;
    pid_t process = start_game_process(g, 1);
    EXPECT_TRUE(play_seats(g, play, play.code.size(), {process}, 60));
    EXPECT_EQ(wait_process(process, 10), 0) << read_file(g.dir + "/process-1.err");
    int keys = 0;
    std::string logged = log_as_script(g, &keys);
    EXPECT_EQ(static_cast<size_t>(keys), play.code.size() + 3) << logged;
    EXPECT_TRUE(file_exists(g.dir + "/rediz.sav") && read_file(g.dir + "/rediz.sav") == expected);
}

// The NATS server killed mid-game and started again on its store: the game process and the
// seats come back to it, and the game goes on to the same end.
TEST(NetHost, TheServerKilledAndRestartedLosesNothing) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    const HotSeatScript& script = hot_seat_scripts()[0];
    std::string expected = hot_seat_save(script.keys(), script.players, 1);
    OnlineGame g;
    ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), script.players, 1));
    SeatPlay play = seat_play(script);
    pid_t process = start_game_process(g, 1);
    ASSERT_TRUE(play_seats(g, play, 20, {process}, 30));
    kill_nats_server(&g.server);
    usleep(300 * 1000);
    ASSERT_TRUE(restart_nats_server(&g.server));
    EXPECT_TRUE(play_seats(g, play, play.code.size(), {process}, 60));
    EXPECT_EQ(wait_process(process, 10), 0) << read_file(g.dir + "/process-1.err");
    int keys = 0;
    log_as_script(g, &keys);
    EXPECT_EQ(static_cast<size_t>(keys), play.code.size() + 3);
    EXPECT_TRUE(file_exists(g.dir + "/rediz.sav") && read_file(g.dir + "/rediz.sav") == expected);
}

// A game nobody is at stops its process, and is not over: the lobby wakes it again.
TEST(NetHost, AGameNoSeatSaysHelloToStopsItsProcess) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    OnlineGame g;
    ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), 2, 1));
    pid_t process = start_game_process(g, 1, 1);
    EXPECT_EQ(wait_process(process, 20), 0);
    EXPECT_NE(read_file(g.dir + "/process-1.err").find("no seat has said hello"), std::string::npos);
    std::string status = game_status(g);
    EXPECT_NE(status.find("\"pid\":0}"), std::string::npos) << status;
    // Its log holds the title's answers alone: no seat's key was made up for it.
    int keys = 0;
    log_as_script(g, &keys);
    EXPECT_EQ(keys, 3);
}

// A seat gone past the game's grace time is played for (its turns rested, its defence the
// lord's, its battles the computer's), the log says so, and the game goes on; when the
// player says hello again the seat is his. The log replays offline to the same game.
TEST(NetHost, AnAwaySeatIsPlayedForUntilItsPlayerComesBack) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    const HotSeatScript& script = hot_seat_scripts()[0];
    OnlineGame g;
    ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), 2, 1, 1));
    // The clan choices, then player 1's first turn asks for the save (at the month's end).
    HotSeatScript start{"start", 2, {script.pieces[0], script.pieces[1], script.pieces[2], {1, false, "<space>721"}}};
    SeatPlay play = seat_play(start);
    play.gone_seat = 2;
    play.gone_from = 8;  // once his clan is chosen
    play.until_log = 3 + 8 + 60;
    pid_t process = start_game_process(g, 1);
    ASSERT_TRUE(play_seats(g, play, 0, {process}, 60)) << log_lines(g);
    std::string log = log_lines(g);
    EXPECT_NE(log.find("\naway 2\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("away 1"), std::string::npos) << log;
    std::string status = game_status(g);
    EXPECT_NE(status.find("{\"seat\":2,\"online\":false,\"away\":true,\"computer\":true}"), std::string::npos)
        << status;
    // He comes back: "back", and his keys are his again.
    play.back_at = 1;
    play.until_log += 20;
    ASSERT_TRUE(play_seats(g, play, 0, {process}, 60));
    log = log_lines(g);
    size_t back = log.find("\nback 2\n");
    ASSERT_NE(back, std::string::npos) << log;
    EXPECT_NE(log.find("\nkey 2 ", back), std::string::npos) << "a key of his after he came back\n" << log;
    if (std::getenv("SHOW_LOG")) std::fputs(log.c_str(), stderr);
    kill(process, SIGKILL);
    wait_process(process, 10);
    ASSERT_TRUE(file_exists(g.dir + "/rediz.sav")) << "January's end was reached";
    EXPECT_TRUE(replayed_save(g) == read_file(g.dir + "/rediz.sav")) << "the log does not replay to the same save";
}

TEST(NetHost, OfTwoProcessesForOneGameExactlyOneAppends) {
    if (!nats_server_available()) GTEST_SKIP() << "no nats-server here";
    const HotSeatScript& script = hot_seat_scripts()[0];
    std::string expected = hot_seat_save(script.keys(), script.players, 1);
    OnlineGame g;
    ASSERT_TRUE(create_online_game(&g, fresh_dir("online"), script.players, 1));
    SeatPlay play = seat_play(script);
    pid_t first = start_game_process(g, 1), second = start_game_process(g, 2);
    // The first append of the one that comes second is refused: it stops, and the game goes
    // on with the other to its end.
    EXPECT_TRUE(play_seats(g, play, play.code.size(), {first, second}, 60));
    int a = wait_process(first, 10), b = wait_process(second, 10);
    EXPECT_TRUE((a == 4 && b == 0) || (a == 0 && b == 4)) << a << " " << b;
    int keys = 0;
    log_as_script(g, &keys);
    EXPECT_EQ(static_cast<size_t>(keys), play.code.size() + 3);
    EXPECT_TRUE(file_exists(g.dir + "/rediz.sav") && read_file(g.dir + "/rediz.sav") == expected);
}

}  // namespace
