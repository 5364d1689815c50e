// The keyboard's seat as the game tells it: hot-seat games from the title on, through the
// clan choices, the hand-overs and a battle between two players' clans, with the seat the
// game names recorded at every key it takes. Each key of the scripts is marked with the
// player who presses it at one keyboard (tests/support/hot_seat_scripts.h); a game whose
// players sit apart takes each key from the seat the game names, so the two must agree key
// for key, and so must whether the others may look on: a player's own menu and defence are
// his alone, a hand-over, a clan choice and a battle between two players are everybody's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/keyboard_seat.h"
#include "game/startup.h"
#include "host/host.h"
#include "tables/world.h"
#include "tests/support/hot_seat_scripts.h"
#include "tests/support/run_program.h"

namespace {

FILE* seats_out = nullptr;

void note_seat() {
    std::fprintf(seats_out, "%d%c\n", keyboard_seat(), keyboard_held_alone() ? 'a' : 'e');
    std::fflush(seats_out);
}

// Plays the keys in a child (the game ends its process when they run out) and gives the seat
// it named at each key taken, "1a" for seat 1 alone, "2e" for seat 2 with everybody looking on.
std::vector<std::string> seats_named(const std::string& dir, const std::string& keys, int players) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(71);
        if (!std::freopen("screen.out", "w", stdout)) _exit(72);
        seats_out = std::fopen("seats.txt", "w");
        if (!seats_out || !headless_host_open_script(keys.c_str(), 25, 1)) _exit(73);
        world.modes.hot_seat_players = static_cast<int16_t>(players);
        hooks.taking_key = note_seat;
        game_main("REDIZ.INI");
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The game ends when a player quits (0) or when the keys run out (3).
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3)) << status;
    std::vector<std::string> seats;
    std::string text = read_file(dir + "/seats.txt");
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        seats.push_back(text.substr(at, end - at));
    return seats;
}

TEST(KeyboardSeat, EveryKeyIsTakenFromTheSeatThatPressesItAtOneKeyboard) {
    for (const HotSeatScript& script : hot_seat_scripts()) {
        SCOPED_TRACE(script.name);
        std::vector<std::string> expected;
        for (const SeatKeys& p : script.pieces)
            for (int i = keys_in(p.keys); i > 0; --i)
                expected.push_back(std::to_string(p.seat) + (p.alone ? "a" : "e"));
        std::string dir = fresh_dir("seats" + std::to_string(script.players));
        write_fixture_data(dir);
        std::vector<std::string> seats = seats_named(dir, script.keys(), script.players);
        ASSERT_EQ(seats.size(), expected.size());
        for (size_t k = 0; k < seats.size(); ++k) EXPECT_EQ(seats[k], expected[k]) << "key " << k + 1;
    }
}

}  // namespace
