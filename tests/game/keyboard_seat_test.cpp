// The keyboard's seat as the game tells it: hot-seat games from the title on, through the
// clan choices, the hand-overs and a battle between two players' clans, with the seat the
// game names recorded at every key it takes. Each key of the scripts below is marked with the
// player who presses it at one keyboard; a game whose players sit apart takes each key from
// the seat the game names, so the two must agree key for key. Whether the others may look on
// is checked where it matters: a player's own menu is his alone, a hand-over and the battle
// between two players are everybody's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/keyboard_seat.h"
#include "game/startup.h"
#include "host/host.h"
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
        hot_seat_players = static_cast<int16_t>(players);
        host_set_play_hooks(note_seat, nullptr);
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

// A script written as pieces, each the keys one seat presses: the keys and, for each key, the
// seat expected ("1a": seat 1 alone).
struct Piece {
    std::string seat;
    std::string keys;  // in script notation; <name> is one key
};

int keys_in(const std::string& keys) {
    int n = 0;
    for (size_t i = 0; i < keys.size(); ++i, ++n)
        if (keys[i] == '<') i = keys.find('>', i);
    return n;
}

// The same war as the hot-seat run's: the daimyo alone with 50 rice, a castle lord left at
// home; the defender's player presses "my turn" and sends nobody besides the lord; in the
// battle the defender's cavalry waits twice and the attacker's withdraws to its home.
std::vector<Piece> war(const char* attacker, const char* defender, int target, int home) {
    std::string a = attacker, d = defender;
    return {{a + "a", "53" + std::to_string(target) + "<enter><space><esc>50<enter>1<space>"},
            {d + "e", "<space>"},
            {d + "a", "<esc>"},
            {d + "e", "55"},
            {a + "e", "4" + std::to_string(home) + "<enter>"}};
}

struct SeatCase {
    const char* name;
    int players;
    std::vector<std::vector<Piece>> parts;
};

TEST(KeyboardSeat, EveryKeyIsTakenFromTheSeatThatPressesItAtOneKeyboard) {
    const SeatCase cases[] = {
        {"two players",
         2,
         {{{"0e", "112"}, {"1e", "1<enter>1"}, {"2e", "1<enter>2<enter>1"}, {"1e", "<space>"}},
          war("1", "2", 2, 1),
          // Player 2's turn for 上野, then January ends and February begins with his 越後:
          // the same player again, no hand-over (the space answers nothing), and he quits.
          {{"2e", "<space>"}, {"2a", "8" "8" "<space>711"}}}},
        {"three players",
         3,
         {{{"0e", "112"}, {"1e", "1<enter>1"}, {"2e", "2<enter>1"}, {"3e", "3<enter>1"},
           {"1e", "<space>"}, {"1a", "8"}, {"3e", "<space>"}},
          war("3", "2", 4, 3),
          {{"2e", "<space>"}, {"2a", "8" "8"}, {"1e", "<space>"}, {"1a", "711"}}}},
        {"four players",
         4,
         // No war, but each hand-over, and one player's two countries in a row (武蔵 and
         // 相模: the space meets his menu): January's turns are 1, 4, 4, 3, 2, 2, February's
         // 4, 3 and 2, who quits.
         {{{"0e", "112"}, {"1e", "1<enter>1"}, {"2e", "2<enter>1"}, {"3e", "3<enter>1"}, {"4e", "5<enter>1"}},
          {{"1e", "<space>"}, {"1a", "8"}, {"4e", "<space>"}, {"4a", "8<space>8"}, {"3e", "<space>"}, {"3a", "8"},
           {"2e", "<space>"}, {"2a", "8<space>8"}},
          {{"4e", "<space>"}, {"4a", "8"}, {"3e", "<space>"}, {"3a", "8"}, {"2e", "<space>"}, {"2a", "711"}}}},
    };
    for (const SeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string keys;
        std::vector<std::string> expected;
        for (const std::vector<Piece>& part : c.parts)
            for (const Piece& p : part) {
                keys += p.keys;
                for (int i = keys_in(p.keys); i > 0; --i) expected.push_back(p.seat);
            }
        std::string dir = fresh_dir("seats" + std::to_string(c.players));
        write_fixture_data(dir);
        std::vector<std::string> seats = seats_named(dir, keys, c.players);
        // The last key ends the game: the quit's confirmation is taken, then the script ends.
        ASSERT_EQ(seats.size(), expected.size());
        for (size_t k = 0; k < seats.size(); ++k) EXPECT_EQ(seats[k], expected[k]) << "key " << k + 1;
    }
}

}  // namespace
