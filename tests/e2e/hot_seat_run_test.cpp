// Hot-seat games as the players meet them, from the title screen: each player's choice of a
// clan, the hand-over between them, a war between two players' clans, and a saved game that
// comes back with every player.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

// The screens of a trace, one a key (the screen as it stood when the key was taken).
std::vector<std::string> trace_screens(const std::string& trace) {
    std::vector<std::string> screens;
    size_t at = 0;
    while ((at = trace.find("== key ", at)) != std::string::npos) {
        size_t next = trace.find("== key ", at + 1);
        screens.push_back(trace.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return screens;
}

// Every screen that asks for a hand-over names the player and his clan and shows no menu.
void expect_hand_overs_hide_menus(const std::string& trace, const std::vector<std::string>& named) {
    int hand_overs = 0;
    for (const std::string& s : trace_screens(trace)) {
        if (s.find(u8"代わってください") == std::string::npos) continue;
        ++hand_overs;
        EXPECT_EQ(s.find(u8"(1)情報"), std::string::npos) << s;
        EXPECT_EQ(s.find(u8"　金　："), std::string::npos) << "no status panel\n" << s;
    }
    EXPECT_GT(hand_overs, 0);
    for (const std::string& n : named) EXPECT_NE(trace.find(n), std::string::npos) << n;
}

// is_player of every country in a saved game.
std::vector<int> saved_players(const std::string& sav) {
    std::vector<int> v;
    for (int c = 0; c < 30 && sav.size() >= 9940; ++c) {
        size_t at = 20 + 76 * static_cast<size_t>(c) + 30;
        v.push_back(static_cast<int16_t>(static_cast<uint8_t>(sav[at]) | static_cast<uint8_t>(sav[at + 1]) << 8));
    }
    return v;
}

RunResult run_game(const std::string& dir, const std::string& keys, const std::string& players) {
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=1", "--players=" + players};
    run.trace = true;
    run.guard_seconds = 60;
    return run_headless(run);
}

// Keys of one war on a neighbour, from the attacker's menu: the daimyo alone with 50 rice, a
// castle lord left at home; then the defender's player takes the keyboard and sends nobody
// besides the lord. In the battle the defender's cavalry waits twice and the attacker's
// cavalry withdraws to its home.
std::string war_on(int target, int home) {
    return "53" + std::to_string(target) + "<enter><space><esc>50<enter>1<space>" "<space><esc>" "55" "4" +
           std::to_string(home) + "<enter>";
}

struct HotSeatCase {
    const char* name;
    const char* players;
    std::string choices;  // after the title questions: each player's country and confirmation
    std::string month;    // the first month's turns, up to a save asked for and the quit
    std::vector<std::string> named;  // hand-overs and announcements the game shows
    const char* defender;            // the defending unit's banner, shown with its player's menu
    std::vector<int> owners;         // is_player of countries 1-4 in the save
    std::string reload;              // keys after loading the save
    std::vector<std::string> reloaded;  // hand-overs after loading
};

TEST(HotSeatRun, PlayersChooseFightEachOtherSaveAndComeBackFromTheSave) {
    const HotSeatCase cases[] = {
        {"two players",
         "2",
         // Player 2 first asks for player 1's country and is refused.
         "1<enter>1" "1<enter>" "2<enter>1",
         // January: player 1 (陸前) attacks player 2's 越後; player 2's 上野 asks for the save,
         // then rests, 越後 rests; in February player 1 quits.
         "<space>" + war_on(2, 1) + "<space>721" "8" "8" "<space>711",
         {u8"その国はプレイヤー1の国です", u8"プレイヤー1（氏01 殿）に", u8"プレイヤー2（氏02 殿）に",
          u8"誰を出陣させますか", u8"氏01 軍は隣国に退却した！！", u8"氏02 軍が勝ちました！！"},
         u8"[氏02軍 騎馬隊]",
         {1, 2, 0, 2},
         "<space>8<space>8",
         {u8"プレイヤー1（氏01 殿）に", u8"プレイヤー2（氏02 殿）に"}},
        {"three players",
         "3",
         "1<enter>1" "2<enter>1" "3<enter>1",
         // January: player 1 rests, player 3 (磐城) attacks player 2's 上野, player 2 asks for
         // the save on 上野 and rests on both; in February player 1 quits.
         "<space>8" "<space>" + war_on(4, 3) + "<space>721" "8" "8" "<space>711",
         {u8"プレイヤー3（氏03 殿）に", u8"プレイヤー2（氏02 殿）に", u8"誰を出陣させますか",
          u8"氏03 軍は隣国に退却した！！", u8"氏02 軍が勝ちました！！"},
         u8"[氏02軍 騎馬隊]",
         {1, 2, 3, 2},
         "<space>8<space>8<space>8",
         {u8"プレイヤー1（氏01 殿）に", u8"プレイヤー2（氏02 殿）に", u8"プレイヤー3（氏03 殿）に"}},
    };
    for (const HotSeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("hot-seat");
        write_fixture_data(dir);
        RunResult r = run_game(dir, "112" + c.choices + c.month, c.players);
        ASSERT_EQ(r.status, 0) << "quit in February\n" << r.err << r.screen;
        EXPECT_NE(r.trace.find(u8"プレイヤー2\n何国にしますか"), std::string::npos)
            << "the player's number above the question";
        expect_hand_overs_hide_menus(r.trace, c.named);
        bool defender_played = false;
        for (const std::string& s : trace_screens(r.trace))
            if (s.find(c.defender) != std::string::npos && s.find(u8"(1)移動") != std::string::npos)
                defender_played = true;
        EXPECT_TRUE(defender_played) << "the defender's player commands his unit";
        std::vector<int> owners = saved_players(read_file(dir + "/rediz.sav"));
        ASSERT_EQ(owners.size(), 30u);
        EXPECT_EQ(std::vector<int>(owners.begin(), owners.begin() + 4), c.owners);

        // Loaded without --players: the save brings every player back.
        RunResult back = run_game(dir, "111" + c.reload, "1");
        EXPECT_EQ(back.status, 3) << back.err;
        expect_hand_overs_hide_menus(back.trace, c.reloaded);
        EXPECT_NE(back.screen.find(u8"(1)情報"), std::string::npos) << "the last player's menu\n" << back.screen;
    }
}

// One player: the options and the screens are those of the game without the option.
TEST(HotSeatRun, OnePlayerShowsNoNumberAndNoHandOver) {
    std::string dir = fresh_dir("hot-seat-one");
    write_fixture_data(dir);
    const std::string keys = "1121<enter>1" "8" "8";
    RunResult with = run_game(dir, keys, "1");
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=1"};
    run.trace = true;
    RunResult without = run_headless(run);
    EXPECT_EQ(with.trace, without.trace);
    EXPECT_EQ(with.trace.find(u8"プレイヤー"), std::string::npos);
}

TEST(HotSeatRun, PlayersOutsideOneToEightAreRefused) {
    for (const char* bad : {"0", "9", "x", ""}) {
        HeadlessRun run;
        run.dir = fresh_dir("hot-seat-bad");
        write_fixture_data(run.dir);
        run.options = {std::string("--players=") + bad};
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, 2) << bad;
    }
}

}  // namespace
