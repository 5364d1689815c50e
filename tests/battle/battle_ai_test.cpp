// The computer's choices on small fixed battlefields.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/battle_ai.h"
#include "tests/battle/battle_world.h"

namespace {

// The attacker's member 1 on (5, 3), its commander far west, the defender's commander far
// east on the same row; plenty of provisions on both sides.
struct Field {
    // Each holds a general's slot in game.bushos, as add_general returns it, and not the member
    // number that put_unit, unit_x and ammo go by: a1 is a slot, but on the field that general is
    // side 0's member 1.
    int a0, a1, a2, d0;
};

// Resets the whole world, so a test calls it first and then changes what it needs. The attacker's
// member 1 is left as the acting unit; a test of the defender must set cur_side and cur_unit
// itself afterwards.
Field open_field() {
    reset_world();
    open_keys("");
    Field f;
    f.a0 = add_general(0, RANK_GENERAL, UNIT_FOOT, 50);
    f.a1 = add_general(0, RANK_GENERAL, UNIT_FOOT, 50);
    f.a2 = add_general(0, RANK_GENERAL, UNIT_FOOT, 50);
    f.d0 = add_general(1, RANK_LORD, UNIT_FOOT, 50);
    set_side(0, 0, 500, {f.a0, f.a1, f.a2});
    set_side(1, 1, 500, {f.d0});
    put_unit(0, 0, 0, 0);
    put_unit(0, 1, 5, 3);
    put_unit(0, 2, 0, 7);
    put_unit(1, 0, 10, 3);
    // Map 1 is the castle map. Its keep at (12, 4) is where the defending commander must turn up
    // when he holds out.
    battle.battle_grid[1][12][4] = TERRAIN_KEEP;
    battle.cur_side = 0;
    battle.cur_unit = 1;
    return f;
}

TEST(AiAdvance, TriesTheDirectionsInOrderAndNeverStepsBack) {
    using Squares = std::vector<std::pair<int, int>>;
    // The cases close the ways out of (5, 3) bit by bit: east, then south-east, then north-east.
    // With all three shut and (5, 4) as the square it came from, the unit must take (5, 2). A prev
    // of (5, 3), its own square, rules out no neighbour.
    struct {
        const char* name;
        Squares water;   // impassable squares
        Squares friends; // squares of the unit's own army
        std::pair<int, int> prev, expect;
    } cases[] = {
        {"straight at the target", {}, {}, {5, 3}, {6, 3}},
        {"round an obstacle to the south-east", {{6, 3}}, {}, {5, 3}, {6, 4}},
        {"past its own army to the north-east", {{6, 3}}, {{6, 4}}, {5, 3}, {6, 2}},
        {"not back to where it came from", {{6, 3}, {6, 4}, {6, 2}}, {}, {5, 4}, {5, 2}},
        {"stays when every way is shut",
         {{6, 3}, {6, 4}, {6, 2}, {5, 4}, {5, 2}, {4, 2}, {4, 3}, {4, 4}}, {}, {5, 3}, {5, 3}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_field();
        for (auto [x, y] : c.water) battle.battle_grid[0][x][y] = TERRAIN_WATER;
        // Member 2 is the only unit moved to act as an obstacle, so just the first square of
        // friends is used; a second one in a case would be ignored.
        if (!c.friends.empty()) put_unit(0, 2, c.friends[0].first, c.friends[0].second);
        battle.war_sides[0].prev_x[1] = static_cast<int16_t>(c.prev.first);
        battle.war_sides[0].prev_y[1] = static_cast<int16_t>(c.prev.second);
        ai_advance(0);
        EXPECT_EQ(battle.war_sides[0].unit_x[1], c.expect.first);
        EXPECT_EQ(battle.war_sides[0].unit_y[1], c.expect.second);
    }
}

TEST(AiAdvance, AttacksTheEnemyInTheWay) {
    Field f = open_field();
    int d1 = add_general(1, RANK_GENERAL, UNIT_FOOT, 50);
    // The side is set again to take in d1 as member 1, and both defenders are then placed, d1
    // directly east of the acting unit.
    set_side(1, 1, 500, {f.d0, d1});
    put_unit(1, 0, 10, 3);
    put_unit(1, 1, 6, 3);
    ai_advance(0);
    EXPECT_EQ(battle.war_sides[0].unit_x[1], 5) << "it fights instead of moving";
    // Only a loss is asked for, not its size, so a change to the damage formula does not break
    // this test.
    EXPECT_LT(game.bushos[d1].soldiers, 50);
}

// The defender's 50 soldiers give 29 * 50 / 30 = 48 on day 1, and a quarter of that is 12:
// provisions of 1 fall short of it and 500 do not.
TEST(AiBattleTurn, AnArmyWaitsWhenTheEnemyWillStarveFirst) {
    open_field();
    battle.war_sides[1].provisions = 1;  // the defender eats 1 a day and needs a quarter of 48
    ai_battle_turn();
    EXPECT_EQ(battle.war_sides[0].unit_x[1], 5);
    EXPECT_NE(screen_text().find(u8"...待機"), std::string::npos);
    // Nothing but the provisions changes between the two turns, so the step from column 5 to 6
    // shows that they alone held the army back.
    battle.war_sides[1].provisions = 500;
    ai_battle_turn();
    EXPECT_EQ(battle.war_sides[0].unit_x[1], 6);
}

// The commander has 10 soldiers, so the cases sit on the edge of three to one: 31 enemies make him
// retreat if the clan holds a neighbour, exactly 30 make him hold out even with one, and 20 leave
// him waiting.
TEST(AiBattleTurn, TheDefendingCommanderRetreatsOrHoldsOutWhenOutnumbered) {
    struct {
        int near;
        bool neighbour;
        const char* expect;
    } cases[] = {{31, true, "retreat"}, {31, false, "hold"}, {30, true, "hold"}, {20, true, "wait"}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.near) + (c.neighbour ? " with a neighbour" : ""));
        Field f = open_field();
        game.bushos[f.d0].soldiers = 10;
        // The two attackers add up to near: 31 becomes 30 + 1. Both stand next to the commander on
        // (10, 3), so both count.
        game.bushos[f.a1].soldiers = static_cast<int16_t>(c.near - 1);
        game.bushos[f.a2].soldiers = 1;
        battle.battle_grid[0][10][3] = TERRAIN_KEEP;
        put_unit(0, 1, 9, 3);
        put_unit(0, 2, 11, 4);
        // The links are there in every case; what makes 4 and 6 a way out is the ruler given to
        // them below.
        link_countries(1, 4, 'E', 'W');
        link_countries(1, 6, 'E', 'W');
        if (c.neighbour) game.countries[4].ruler = game.countries[6].ruler = 1;
        battle.cur_side = 1;
        battle.cur_unit = 0;
        ai_battle_turn();
        // A retreat is looked for first, then the change to the castle map; "wait" means that
        // neither happened.
        std::string got = battle.winner == 0 && battle.end_state == END_RETREAT ? "retreat"
                          : battle.battle_map == 1                        ? "hold"
                                                                   : "wait";
        EXPECT_EQ(got, c.expect);
        if (got == "retreat") {
            EXPECT_EQ(battle.retreat_to, 6) << "the highest-numbered neighbour";
        }
        if (got == "hold") {
            EXPECT_EQ(battle.war_sides[1].unit_x[0], 12) << "redeployed on the castle map's keep";
            EXPECT_LE(battle.war_sides[0].unit_x[1], 1);
        }
    }
}

// The gun on (7, 3) and its target on (5, 3) are two squares apart, so the terrain on (6, 3)
// decides. Passing 1 to ai_try_gun asks for the advance's stricter line of fire, while
// ai_battle_turn goes through the defender's own choice.
TEST(AiGunFire, TheDefenderShootsAcrossAForestButAnAdvanceDoesNot) {
    struct {
        int between;
        bool defender_fires, advance_fires;
    } cases[] = {{TERRAIN_PLAIN, true, true}, {TERRAIN_FOREST, true, false}, {TERRAIN_HILL, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.between);
        Field f = open_field();
        int gun = add_general(1, RANK_GENERAL, UNIT_GUN, 50);
        set_side(1, 1, 500, {f.d0, gun});
        put_unit(1, 0, 15, 7);
        put_unit(1, 1, 7, 3);
        battle.battle_grid[0][6][3] = static_cast<int8_t>(c.between);
        battle.cur_side = 1;
        battle.cur_unit = 1;
        battle.war_sides[1].ammo[1] = 1;
        EXPECT_EQ(ai_try_gun(1), c.advance_fires ? 1 : 0);
        // The direct call may have spent the only round, so it is given back before the whole turn
        // is tried.
        battle.war_sides[1].ammo[1] = 1;
        ai_battle_turn();
        EXPECT_EQ(battle.war_sides[1].ammo[1], c.defender_fires ? 0 : 1);
    }
}

TEST(AiQueries, NeedIsAQuarterOfWhatIsLeftToEat) {
    open_field();  // the attacker has 150 soldiers: on day 1, (29 * 150 / 30) / 4 = 36
    battle.war_sides[0].provisions = 35;
    // The comparison is strict: 35 is short of 36, and exactly 36 is enough.
    EXPECT_EQ(provisions_short(), 1);
    battle.war_sides[0].provisions = 36;
    EXPECT_EQ(provisions_short(), 0);
    EXPECT_EQ(only_commander_left(), 0);
    game.bushos[battle.war_sides[0].members[1]].soldiers = 0;
    game.bushos[battle.war_sides[0].members[2]].soldiers = 0;
    EXPECT_EQ(only_commander_left(), 1);
    int16_t k = -7;
    EXPECT_EQ(enemy_soldiers_near(0, &k), 0);
    EXPECT_EQ(k, -7) << "untouched when nothing is near";
}

}  // namespace

// Where units share a square the later find overwrites k, so members 1 and 3 on (6, 4) must end
// with 1. In the last case column 3 comes before column 7, so k ends on member 1 again, and (8, 3)
// lies three columns off, outside the block.
TEST(AiQueries, EnemiesNearAreCountedByColumnThenRowAndKNamesTheLastFound) {
    using Squares = std::vector<std::pair<int, int>>;
    struct {
        const char* name;
        int reach;
        Squares at;  // squares of the defender's members 1, 2, 3 (the commander stays far)
        int expect_total, expect_k;
    } cases[] = {
        // Column by column (-1, 0, +1), rows within: (4, 4), then (5, 2), then (6, 2).
        // Row by row it would end on (4, 4), member 1.
        {"columns outer, rows inner", 0, {{4, 4}, {6, 2}, {5, 2}}, 30, 2},
        {"within a square the lowest index is found last", 0, {{6, 4}, {3, 3}, {6, 4}}, 20, 1},
        {"reach 0 stops at one square", 0, {{7, 5}, {3, 1}, {7, 3}}, 0, -7},
        {"reach 1 takes the 5 x 5 block", 1, {{7, 5}, {3, 1}, {8, 3}}, 20, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field f = open_field();
        int d[3];
        // With 10 soldiers each, the expected total also tells how many enemies were counted.
        for (int& g : d) g = add_general(1, RANK_GENERAL, UNIT_FOOT, 10);
        set_side(1, 1, 500, {f.d0, d[0], d[1], d[2]});
        put_unit(1, 0, 15, 7);
        for (int j = 0; j < 3; ++j) put_unit(1, j + 1, c.at[j].first, c.at[j].second);
        // No member has the number -7, so finding it afterwards proves that k was not written.
        int16_t k = -7;
        EXPECT_EQ(enemy_soldiers_near(c.reach, &k), c.expect_total);
        EXPECT_EQ(k, c.expect_k);
    }
    // A fallen enemy next to the unit is not counted.
    Field f = open_field();
    int fallen = add_general(1, RANK_GENERAL, UNIT_FOOT, 0);
    set_side(1, 1, 500, {f.d0, fallen});
    put_unit(1, 1, 6, 3);
    int16_t k = -7;
    EXPECT_EQ(enemy_soldiers_near(0, &k), 0);
    // The total would be 0 even if the fallen unit were counted, so it is k that shows it was
    // passed over.
    EXPECT_EQ(k, -7);
}
