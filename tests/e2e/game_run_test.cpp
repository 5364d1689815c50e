// The strategic game as the player meets it: from the title screen into the turn menu of
// the chosen country, an order, the next month, and quitting.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

// Title: fast messages, conservative, new game, country 1 confirmed.
const std::string into_turn_menu = "1121<enter>1";

RunResult play(const std::string& name, const std::string& keys) {
    HeadlessRun run;
    run.dir = fresh_dir(name);
    write_fixture_data(run.dir);
    run.keys = into_turn_menu + keys;
    run.options = {"--seed=1"};
    return run_headless(run);
}

TEST(GameRun, TownBuildingRefusedInJanuaryThenDoneInFebruary) {
    // January: 50 action points everywhere, town building needs 60. Rest; in February the
    // daimyo has 70 and spends 10 gold.
    RunResult r = play("run-town", "21" "8" "21<space>10<enter>");
    EXPECT_EQ(r.status, 3);
    // The menu is back with the new figures on the panel (its layout is checked in-process).
    std::string rows = screen_row_range(r.screen, 0, 9);
    for (const char* part : {u8"      陸前（         氏01 殿領）", u8"1560年 2月", u8"　金　：  92",
                             u8"町繁栄： 112", u8"民忠誠：  38", u8"(5)軍事  (6)人事　(7)進行  (8)休養"})
        EXPECT_NE(rows.find(part), std::string::npos) << part << "\n" << rows;
}

TEST(GameRun, QuittingEndsWithStatusZeroAndEscInTheMenuDoesNothing) {
    RunResult r = play("run-quit", "<esc>71" "2" "71" "1");
    EXPECT_EQ(r.status, 0);
}

}  // namespace

namespace {

// Quitting in the month a save was asked for loses that save: the question says so, and only
// then. Once the month has ended the save is written and the question is the plain one again.
TEST(GameRun, QuitQuestionWarnsOfAPendingSaveOnlyWhileItIsPending) {
    const std::string warning = u8"今終了するとセーブされません。";
    struct Case {
        const char* name;
        std::string keys;  // from the turn menu up to the quit question
        bool warned;
        bool saved;  // rediz.sav is there once the game has ended
    };
    const Case cases[] = {
        {"no save asked", "71", false, false},
        {"save asked this month", "721" "71", true, false},
        {"save written at the month's start", "721" "8" "71", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult asked = play("run-quit-save", c.keys);
        EXPECT_EQ(asked.status, 3) << asked.err;
        std::string rows = screen_row_range(asked.screen, 0, 24);
        EXPECT_NE(rows.find(u8"終了して良いですか(Yes=1/No=2)"), std::string::npos) << rows;
        EXPECT_EQ(rows.find(warning) != std::string::npos, c.warned) << rows;

        HeadlessRun run;
        run.dir = fresh_dir("run-quit-save-end");
        write_fixture_data(run.dir);
        run.keys = into_turn_menu + c.keys + "1";
        run.options = {"--seed=1"};
        RunResult quit = run_headless(run);
        EXPECT_EQ(quit.status, 0) << quit.err;
        EXPECT_EQ(file_exists(run.dir + "/rediz.sav"), c.saved);
    }
}

}  // namespace
