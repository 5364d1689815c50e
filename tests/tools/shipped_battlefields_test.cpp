// The shipped battlefields through the game's own loading and deployment: every country,
// both maps, every edge an attacker can enter by, full armies on both sides.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "battle/battle_state.h"
#include "battle/war.h"
#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tests/tools/tool_run.h"

namespace {

// Runs the body with the game folder holding the shipped battlefield file.
class ShippedBattlefields : public ::testing::Test {
protected:
    void SetUp() override {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home_ = here;
        std::string dir = scratch_dir("data-battlefields");
        write_bytes(dir + "/rediz.map", read_bytes(std::string(DATA_BUILT_DIR) + "/rediz.map"));
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(home_.c_str()), 0); }
    std::string home_;
};

TEST_F(ShippedBattlefields, TheGamesCheckAcceptsTheFile) {
    char msg[200] = "";
    EXPECT_EQ(check_battlefield_file(msg, sizeof msg), 1) << msg;
}

TEST_F(ShippedBattlefields, FullArmiesDeployOnEveryMapFromEveryEntryEdge) {
    ASSERT_EQ(read_tables((std::string(DATA_BUILT_DIR) + "/REDIZ.INI").c_str(), game.countries, game.bushos),
              1);
    // The letters an attack on each country can carry: its own list's (the computer asks
    // the defender) and its neighbours' letters for it (the player asks the attacker).
    std::set<char> letters[COUNTRY_COUNT];
    for (int a = 0; a < COUNTRY_COUNT; ++a)
        for (int t = 0; t < COUNTRY_COUNT; ++t)
            if (is_adjacent(a, t)) {
                letters[a].insert(game.entry_side);
                letters[t].insert(game.entry_side);
            }
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        for (int map = 0; map < 2; ++map)
            for (char letter : letters[c])
                for (unsigned seed = 0; seed < 8; ++seed) {
                    SCOPED_TRACE("country " + std::to_string(c + 1) + " map " + std::to_string(map) +
                                 " entry " + letter + " seed " + std::to_string(seed));
                    game_srand(seed);
                    battle.war_sides[1].country = static_cast<int16_t>(c);
                    battle.war_sides[0].last_member = 4;
                    battle.war_sides[1].last_member = 9;
                    for (int k = 0; k < WAR_MEMBERS; ++k) {
                        battle.war_sides[0].members[k] = static_cast<int16_t>(k);
                        battle.war_sides[1].members[k] = static_cast<int16_t>(10 + k);
                    }
                    battle.battle_map = static_cast<int16_t>(map);
                    game.entry_side = letter;
                    load_battle_maps();
                    deploy_units();
                    bool taken[MAP_W][MAP_H] = {};
                    for (int side = 0; side < 2; ++side)
                        for (int k = 0; k <= battle.war_sides[side].last_member; ++k) {
                            int x = battle.war_sides[side].unit_x[k], y = battle.war_sides[side].unit_y[k];
                            ASSERT_TRUE(x >= 0 && x < MAP_W && y >= 0 && y < MAP_H);
                            EXPECT_FALSE(taken[x][y]) << "two units on (" << x << "," << y << ")";
                            taken[x][y] = true;
                            int t = battle.battle_grid[map][x][y];
                            if (side == 1 && k == 0) EXPECT_EQ(t, TERRAIN_KEEP);
                            else EXPECT_TRUE(t == 0 || t == 1 || t == 2 || t == 4) << "terrain " << t;
                        }
                }
}

}  // namespace
