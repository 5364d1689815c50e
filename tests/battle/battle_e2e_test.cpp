// Whole wars fought on the battlefield, the player commanding one side by keys.
#include <gtest/gtest.h>

#include <string>

#include "battle/war.h"
#include "tests/battle/battle_world.h"

namespace {

// Country 1's field: the attacker can enter only on (1, 3); the keep is two squares east
// of it, out of reach of a blow but within a gun's. The castle map has its keep at (12, 4)
// behind a gate at (11, 4).
const char* const field_rows[8] = {
    "3300000000000000", "3300000000000000", "3300000000000000", "3007000000000000",
    "3300000000000000", "3300000000000000", "3300000000000000", "3300000000000000",
};
const char* const castle_rows[8] = {
    "0000000000000000", "0000000000000000", "0000000000066666", "0000000000060006",
    "0000000000057006", "0000000000060006", "0000000000066666", "0000000000000000",
};

struct Battle {
    std::string dir;
    int attacker, defender;
};

// Country 0's general attacks country 1's castle lord; the player holds the attacking
// country or the defending one. Country 1's clan also holds country 5, next to it.
Battle set_up(bool player_attacks, int a_type, int a_soldiers, int d_type, int d_soldiers,
              int a_provisions = 500) {
    Battle b;
    b.dir = fresh_dir("battle");
    reset_world();
    game.countries[29].is_player = 0;
    game.countries[player_attacks ? 0 : 1].is_player = 1;
    game.countries[player_attacks ? 3 : 4].is_player = 1;
    game.countries[3].ruler = 0;
    game.countries[4].ruler = 1;
    game.bushos[1].country = 4;
    link_countries(0, 1, 'W', 'E');
    link_countries(1, 4, 'E', 'W');
    b.attacker = add_general(0, RANK_GENERAL, a_type, a_soldiers, 100, 999, 100, "攻め手");
    b.defender = add_general(1, RANK_LORD, d_type, d_soldiers, 100, 999, 100, "守り手");
    set_side(0, 0, a_provisions, {b.attacker});
    set_side(1, 1, 500, {b.defender});
    is_adjacent(0, 1);
    write_file(b.dir + "/rediz.map", battlefield_file(1, field_rows, castle_rows));
    return b;
}

void fight(const Battle& b, const std::string& keys) {
    InDir in(b.dir);
    open_keys_traced(keys.c_str());
    fight_war();
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(Battle, AsAttackerTheGunnerShootsTheDefendingCommander) {
    Battle b = set_up(true, UNIT_GUN, 100, UNIT_FOOT, 30);
    fight(b, "2" "1" "66<enter>");
    EXPECT_EQ(battle.winner, 0);
    EXPECT_EQ(battle.end_state, END_COMMANDER_KILLED);
    EXPECT_EQ(game.bushos[b.defender].soldiers, 0);
    EXPECT_EQ(game.countries[1].ruler, 0) << "the battlefield changed hands";
    EXPECT_EQ(game.bushos[b.attacker].country, 1);
    std::string t = traced_screens();
    EXPECT_NE(t.find(u8" 2国（国02） 1日 朝"), std::string::npos) << t;
    EXPECT_NE(t.find(u8"[家01軍 鉄砲隊]"), std::string::npos);
    EXPECT_NE(t.find(u8"鉄砲攻撃！！"), std::string::npos);
    EXPECT_NE(t.find(u8"家02 軍大将は討ち取られた！！"), std::string::npos);
}

TEST(Battle, AsDefenderTheGunnerShootsTheAttackingCommander) {
    Battle b = set_up(false, UNIT_FOOT, 30, UNIT_GUN, 100);
    fight(b, "2" "1" "44<enter>");
    EXPECT_EQ(battle.winner, 1);
    EXPECT_EQ(battle.end_state, END_COMMANDER_KILLED);
    EXPECT_EQ(game.bushos[b.attacker].country, 1) << "the beaten attacker is captured";
    EXPECT_EQ(game.bushos[b.attacker].rank, RANK_GENERAL);
}

TEST(Battle, AsDefenderRetreatingToANeighbourOfTheClan) {
    Battle b = set_up(false, UNIT_FOOT, 30, UNIT_FOOT, 100);
    fight(b, "4" "9<enter>" "5<enter>");  // 9 is not offered and is asked again
    EXPECT_EQ(battle.winner, 0);
    EXPECT_EQ(battle.end_state, END_RETREAT);
    EXPECT_EQ(game.bushos[b.defender].country, 4);
    EXPECT_EQ(game.countries[1].ruler, 0);
    std::string t = traced_screens();
    EXPECT_NE(t.find(u8"退却する国："), std::string::npos);
    EXPECT_NE(t.find(u8"家02 軍は隣国に退却した！！"), std::string::npos);
}

TEST(Battle, AsAttackerWaitingUntilTheThirtiethNightLoses) {
    Battle b = set_up(true, UNIT_FOOT, 30, UNIT_FOOT, 100);
    fight(b, repeat("5", 90));
    EXPECT_EQ(battle.winner, 1);
    EXPECT_EQ(battle.end_state, END_TIME_UP);
    EXPECT_EQ(battle.battle_day, 31);
    EXPECT_EQ(battle.war_sides[0].provisions, 500 - 30);
    std::string t = traced_screens();
    EXPECT_NE(t.find(u8"１ヵ月が過ぎた！"), std::string::npos);
    EXPECT_NE(t.find(u8"３０日が過ぎた！！"), std::string::npos);
}

TEST(Battle, AsAttackerRunningOutOfProvisionsAtTheFirstNightfall) {
    Battle b = set_up(true, UNIT_FOOT, 90, UNIT_FOOT, 100, 3);
    fight(b, "555");
    EXPECT_EQ(battle.winner, 1);
    EXPECT_EQ(battle.end_state, END_NO_PROVISIONS);
    EXPECT_EQ(battle.war_sides[0].provisions, 0);
    EXPECT_NE(traced_screens().find(u8"家01 軍の兵糧が尽きた！！"), std::string::npos);
}

TEST(Battle, HoldingOutRedeploysOnTheCastleMapAndTheDefenderOpensItsGate) {
    Battle b = set_up(false, UNIT_FOOT, 30, UNIT_FOOT, 100);
    fight(b, "7" "14<enter>" "4" "5<enter>");
    EXPECT_EQ(battle.battle_map, 1);
    EXPECT_EQ(battle.battle_grid[1][11][4], TERRAIN_PLAIN) << "the gate is open";
    EXPECT_EQ(battle.war_sides[1].unit_x[0], 12) << "opening the gate did not move the commander";
    EXPECT_EQ(battle.end_state, END_RETREAT);
    std::string t = traced_screens();
    EXPECT_NE(t.find(u8"(7)篭城"), std::string::npos);
    EXPECT_NE(t.find(u8"門が開きました！"), std::string::npos);
}

TEST(Battle, CancellingAndTheInformationPagesCostNoAction) {
    Battle b = set_up(false, UNIT_FOOT, 30, UNIT_FOOT, 100);
    // move cancelled, attack on an empty square then cancelled, the four information
    // pages, and then the retreat: all in the defender's first turn.
    fight(b, "1<esc>" "2" "6<enter><esc>" "6" "abcd" "4" "5<enter>");
    EXPECT_EQ(battle.end_state, END_RETREAT);
    EXPECT_EQ(battle.battle_day, 1);
    EXPECT_EQ(battle.time_of_day, 0);
    EXPECT_EQ(battle.war_sides[0].unit_x[0], battle.war_sides[0].prev_x[0]) << "the attacker never moved";
    std::string t = traced_screens();
    EXPECT_NE(t.find(u8"総兵数   30"), std::string::npos) << t;
    EXPECT_NE(t.find(u8"弾　数   0"), std::string::npos);
}

TEST(Battle, RetreatIsForTheCommanderOnly) {
    Battle b = set_up(false, UNIT_FOOT, 30, UNIT_FOOT, 100);
    int second = add_general(1, RANK_GENERAL, UNIT_FOOT, 20);
    set_side(1, 1, 500, {b.defender, second});
    // the commander waits; the second unit's retreat shows the menu again, then it waits;
    // the computer's attacker moves; then the commander retreats.
    fight(b, "5" "4" "5" "4" "5<enter>" + repeat("5", 20));
    EXPECT_EQ(battle.end_state, END_RETREAT);
    EXPECT_EQ(battle.time_of_day, 1);
}

}  // namespace
