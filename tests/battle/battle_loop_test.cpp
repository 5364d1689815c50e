// The order of the units in a day of battle and the day's end, with the computer on both
// sides.
#include <gtest/gtest.h>

#include <vector>

#include "battle/war.h"
#include "tests/battle/battle_world.h"
#include "tests/support/run_program.h"

namespace {

// The row-3 banner ("name soldiers") of every computer unit's turn, in order: each turn
// begins with a short pause that shows which unit acts.
std::vector<std::string> actors(const std::string& trace) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t mark = trace.find("== pause 4\n", start);
        if (mark == std::string::npos) break;
        size_t screen_start = mark < 2 ? std::string::npos : trace.rfind("\n== ", mark - 2);
        screen_start = screen_start == std::string::npos ? 0 : trace.find('\n', screen_start + 1) + 1;
        std::string row = screen_row_range(trace.substr(screen_start, mark - screen_start), 3, 3);
        row.erase(row.find_last_not_of(" \n") + 1);
        // The time of day stands after the day in the header: "..日 朝".
        std::string header = screen_row_range(trace.substr(screen_start, mark - screen_start), 0, 0);
        size_t day = header.find(u8"日 ");
        out.push_back(row + " " + (day == std::string::npos ? "?" : header.substr(day + 4, 3)));
        start = mark + 1;
    }
    return out;
}

TEST(RunBattle, DefendersThenAttackersInMemberOrderCavalryTwiceAndTheFallenSkipped) {
    reset_world();
    open_keys_traced("");
    int a0 = add_general(0, RANK_GENERAL, UNIT_CAVALRY, 40, 50, 50, 100, "騎 一");
    int a1 = add_general(0, RANK_GENERAL, UNIT_FOOT, 20, 50, 50, 100, "足 二");
    int d0 = add_general(1, RANK_LORD, UNIT_FOOT, 30, 50, 50, 100, "守 一");
    int d1 = add_general(1, RANK_GENERAL, UNIT_FOOT, 0, 50, 50, 100, "守 二");
    int d2 = add_general(1, RANK_GENERAL, UNIT_GUN, 30, 50, 50, 100, "守 三");
    // The attacker carries 1 rice: it eats trunc(60 / 30) = 2 at the first nightfall.
    set_side(0, 0, 1, {a0, a1});
    set_side(1, 1, 500, {d0, d1, d2});
    put_unit(0, 0, 0, 0);
    put_unit(0, 1, 0, 7);
    put_unit(1, 0, 15, 3);
    put_unit(1, 1, 15, 4);
    put_unit(1, 2, 15, 5);
    EXPECT_EQ(run_battle(), 1);
    EXPECT_EQ(battle.end_state, END_NO_PROVISIONS);
    EXPECT_EQ(battle.war_sides[0].provisions, 0);
    EXPECT_EQ(battle.battle_day, 1);

    std::vector<std::string> got = actors(traced_screens());
    std::vector<std::string> expect;
    for (const char* time : {u8"朝", u8"昼", u8"夜"})
        for (const char* who : {u8"守 一 30", u8"守 三 30", u8"騎 一 40", u8"騎 一 40", u8"足 二 20"})
            expect.push_back(std::string(who) + " " + time);
    ASSERT_EQ(got.size(), expect.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].substr(0, expect[i].size()), expect[i]) << i;
}

}  // namespace
