// A hot-seat war whose battle both players hand to the computer with F5, from the title
// screen: the battle is played without another key, and its key script, and the record of
// it, replay the same game.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

RunResult run_game(const std::string& dir, const std::string& keys, const std::string& record = "") {
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=1", "--players=2"};
    if (!record.empty()) run.options.push_back("--record=" + record);
    run.trace = true;
    run.guard_seconds = 60;
    return run_headless(run);
}

int keys_in(const std::string& trace) {
    int n = 0;
    for (size_t at = trace.find("== key "); at != std::string::npos; at = trace.find("== key ", at + 1))
        if (trace.compare(trace.find('\n', at) - 5, 5, ": END") != 0) ++n;
    return n;
}

TEST(HandOverRun, BothPlayersHandTheirSidesOverAndTheScriptReplays) {
    std::string dir = fresh_dir("f5");
    write_fixture_data(dir);
    // Player 1 (country 1) attacks player 2's country 2 with his daimyo and 50 rice; player 2
    // sends his lord alone. In the battle player 2's commander, who acts first, and then
    // player 1's hand their sides over; the rest of the month is rest.
    const std::string before_battle = "112" "1<enter>1" "2<enter>1" "<space>" "532<enter><space><esc>50<enter>1<space>"
                                      "<space><esc>";
    const std::string keys = before_battle + "<f5><f5>" + std::string(40, '8');
    RunResult first = run_game(dir, keys, dir + "/record.keys");
    ASSERT_NE(first.trace.find(u8"軍が勝ちました！！"), std::string::npos) << "the battle was fought to its end\n"
                                                                          << first.screen;
    size_t battle = first.trace.find(u8"(1)移動");
    ASSERT_NE(battle, std::string::npos);
    EXPECT_EQ(first.trace.find(u8"(1)移動", first.trace.find("<f5>", first.trace.find("<f5>") + 1)),
              std::string::npos)
        << "no battle menu after both F5s";

    // The same keys again, and the recording of the first run, give the same game.
    std::string again_dir = fresh_dir("again");
    write_fixture_data(again_dir);
    RunResult again = run_game(again_dir, keys);
    EXPECT_EQ(again.trace, first.trace);
    std::string replay_dir = fresh_dir("replay");
    write_fixture_data(replay_dir);
    std::string recorded = read_file(dir + "/record.keys");
    EXPECT_NE(recorded.find("<f5><f5>"), std::string::npos) << recorded;
    RunResult replay = run_game(replay_dir, recorded);
    EXPECT_EQ(replay.trace, first.trace);
    EXPECT_EQ(replay.screen, first.screen);
    EXPECT_GT(keys_in(first.trace), 0);
}

}  // namespace
