// Attacks, steps, gates and rumours on small hand-made battlefields.
#include <gtest/gtest.h>

#include "battle/battle_display.h"
#include "battle/unit_actions.h"
#include "tests/battle/battle_world.h"
#include "frame/screen.h"

namespace {

// Plays single blows, steps, gate attempts and rumours on tiny battlefields and compares the
// soldiers, morale, terrain, town and screen text left behind. A row of AttackCase describes both
// fighters, their ground, weapon, distance and time, with the soldiers expected afterwards;
// set_up_duel() turns it into a world that resolve_attack() changes in place. The acting unit is
// named by battle.cur_side and battle.cur_unit, which must be set before the action. World, battle
// and screen are shared, so the setups begin with reset_world() and open_keys().
struct AttackCase {
    const char* name;
    int a_type, a_soldiers, a_combat, a_training;
    double a_morale;
    int a_code;
    int t_type, t_soldiers, t_combat, t_code;
    int gun, dist, time;
    int expect_a, expect_t;
};

// 100 soldiers, combat 100, training 100, morale 1: a blow of sqrt(100000) / 20 = 15.81
// before the factors.
const AttackCase attack_cases[] = {
    {"cavalry on plain deals half", UNIT_CAVALRY, 100, 100, 100, 1.0, 0, UNIT_CAVALRY, 100, 100, 0, 0, 1, 0, 84, 92},
    {"cavalry into forest uses 0.9, not 0.45", UNIT_CAVALRY, 100, 100, 100, 1.0, 0, UNIT_CAVALRY, 100, 100, 1, 0, 1, 0, 84, 86},
    {"target on low hill", UNIT_FOOT, 100, 100, 100, 1.0, 0, UNIT_CAVALRY, 100, 100, 2, 0, 1, 0, 84, 87},
    {"foot target", UNIT_CAVALRY, 100, 100, 100, 1.0, 0, UNIT_FOOT, 100, 100, 0, 0, 1, 0, 84, 93},
    {"gun at range one takes full return", UNIT_GUN, 100, 100, 100, 1.0, 0, UNIT_CAVALRY, 100, 100, 0, 1, 1, 0, 84, 68},
    {"gun at range two takes half return", UNIT_GUN, 100, 100, 100, 1.0, 0, UNIT_CAVALRY, 100, 100, 0, 1, 2, 0, 92, 68},
    {"gun at a foot unit in forest", UNIT_GUN, 100, 100, 100, 1.0, 0, UNIT_FOOT, 100, 100, 1, 1, 2, 0, 92, 76},
    {"target on the keep", UNIT_FOOT, 100, 100, 100, 1.0, 0, UNIT_CAVALRY, 100, 100, 7, 0, 1, 0, 84, 89},
    {"attacking from the keep", UNIT_FOOT, 100, 100, 100, 1.0, 7, UNIT_CAVALRY, 100, 100, 0, 0, 1, 0, 89, 84},
    {"night raid by foot", UNIT_FOOT, 100, 300, 100, 1.0, 0, UNIT_CAVALRY, 100, 100, 0, 0, 1, 2, 84, 45},
    {"no raid at noon", UNIT_FOOT, 100, 300, 100, 1.0, 0, UNIT_CAVALRY, 100, 100, 0, 0, 1, 1, 84, 73},
    {"a blow of 2.5 takes 3", UNIT_FOOT, 25, 10, 100, 1.0, 0, UNIT_CAVALRY, 10, 0, 0, 0, 1, 0, 25, 7},
    {"a blow of 2.49 takes 2", UNIT_FOOT, 25, 10, 100, 0.984096, 0, UNIT_CAVALRY, 10, 0, 0, 0, 1, 0, 25, 8},
    {"soldiers never go below 0", UNIT_FOOT, 100, 100, 100, 1.0, 0, UNIT_CAVALRY, 5, 100, 0, 0, 1, 0, 96, 0},
};

// Attacker member 1 on (5, 3) strikes defender member 1 dist columns east; both
// commanders stand far away with soldiers, so the war goes on.
struct Duel {
    // Slots in game.bushos of the striking general and his target, for reading their soldiers
    // after the blow.
    int a, t;
};

Duel set_up_duel(const AttackCase& c) {
    reset_world();
    open_keys("");
    int ac = add_general(0, RANK_GENERAL, UNIT_FOOT, 100);
    int dc = add_general(1, RANK_GENERAL, UNIT_FOOT, 100);
    int a = add_general(0, RANK_GENERAL, c.a_type, c.a_soldiers, c.a_combat, c.a_training);
    // The target's training is fixed at 100; a test that needs another value must change it after
    // the setup.
    int t = add_general(1, RANK_GENERAL, c.t_type, c.t_soldiers, c.t_combat, 100);
    set_side(0, 0, 100, {ac, a});
    set_side(1, 1, 100, {dc, t});
    battle.war_sides[0].morale = c.a_morale;
    put_unit(0, 0, 0, 0);
    put_unit(1, 0, 15, 7);
    put_unit(0, 1, 5, 3);
    put_unit(1, 1, 5 + c.dist, 3);
    battle.battle_grid[0][5][3] = static_cast<int8_t>(c.a_code);
    battle.battle_grid[0][5 + c.dist][3] = static_cast<int8_t>(c.t_code);
    battle.war_sides[0].ammo[1] = c.gun ? 3 : 0;
    battle.time_of_day = static_cast<int16_t>(c.time);
    battle.cur_side = 0;
    battle.cur_unit = 1;
    return {a, t};
}

TEST(ResolveAttack, FactorsInTheirOrder) {
    for (const AttackCase& c : attack_cases) {
        SCOPED_TRACE(c.name);
        Duel d = set_up_duel(c);
        resolve_attack(1, c.gun);
        EXPECT_EQ(game.bushos[d.a].soldiers, c.expect_a);
        EXPECT_EQ(game.bushos[d.t].soldiers, c.expect_t);
        EXPECT_EQ(battle.war_sides[0].ammo[1], c.gun ? 2 : 0);
        EXPECT_EQ(battle.winner, -1);
        EXPECT_EQ(game.countries[1].town, 100);
    }
}

TEST(ResolveAttack, GunFireIsAnnouncedAndACaptureReported) {
    AttackCase c = attack_cases[4];
    // This shot takes 32 in the table, from 100 to 68, so ten soldiers are wiped out. The target
    // is the fourth general added, hence slot 103 in the message.
    c.t_soldiers = 10;
    set_up_duel(c);
    resolve_attack(1, 1);
    std::string s = screen_text();
    EXPECT_NE(s.find(u8"鉄砲攻撃！！"), std::string::npos) << s;
    EXPECT_NE(s.find(u8"将103は捕えられた！"), std::string::npos) << s;
}

TEST(ResolveAttack, TwoUnitsWithoutStrengthLoseOneSoldierBetweenThem) {
    for (int seed = 0; seed < 8; ++seed) {
        AttackCase c = attack_cases[0];
        c.a_training = 0;
        Duel d = set_up_duel(c);
        // Set after set_up_duel(), which gives the target 100. With training 0 on both sides
        // neither blow has strength; the sum is compared because either side may lose the soldier.
        game.bushos[d.t].training = 0;
        game_srand(static_cast<unsigned>(seed));
        resolve_attack(1, 0);
        EXPECT_EQ(game.bushos[d.a].soldiers + game.bushos[d.t].soldiers, 199) << "seed " << seed;
    }
}

// One soldier with combat and training 100 strikes for sqrt(1000) / 20 = 1.58 before the factors,
// enough to take the single soldier opposite. Both commanders reach 0 in one exchange, and the
// capture message names the loser alone.
TEST(ResolveAttack, BothCommandersFallingGivesTheDefenderTheWar) {
    reset_world();
    open_keys("");
    int ac = add_general(0, RANK_GENERAL, UNIT_FOOT, 1, 100, 100, 100, "攻大将");
    int dc = add_general(1, RANK_GENERAL, UNIT_FOOT, 1, 100, 100, 100, "守大将");
    set_side(0, 0, 100, {ac});
    set_side(1, 1, 100, {dc});
    put_unit(0, 0, 4, 4);
    put_unit(1, 0, 5, 4);
    battle.cur_side = 0;
    battle.cur_unit = 0;
    resolve_attack(0, 0);
    EXPECT_EQ(game.bushos[ac].soldiers, 0);
    EXPECT_EQ(game.bushos[dc].soldiers, 0);
    EXPECT_EQ(battle.winner, 1);
    EXPECT_EQ(battle.end_state, END_COMMANDER_KILLED);
    std::string s = screen_text();
    EXPECT_NE(s.find(u8"攻大将は捕えられた！"), std::string::npos) << s;
    EXPECT_EQ(s.find(u8"守大将は捕えられた！"), std::string::npos) << s;
}

// Code 4 under either unit costs the defender's country 10 points of town, also when a gun fires
// from two squares away.
TEST(ResolveAttack, FightingOnOrFromATownHurtsIt) {
    struct {
        int a_code, t_code, gun, dist, town;
    } cases[] = {{0, 0, 0, 1, 100}, {4, 0, 0, 1, 90}, {0, 4, 0, 1, 90}, {0, 4, 1, 2, 90}};
    for (auto& k : cases) {
        AttackCase c = attack_cases[4];
        c.a_code = k.a_code;
        c.t_code = k.t_code;
        c.gun = k.gun;
        c.dist = k.dist;
        set_up_duel(c);
        resolve_attack(1, k.gun);
        EXPECT_EQ(game.countries[1].town, k.town) << k.a_code << " " << k.t_code << " " << k.dist;
    }
}

TEST(MoveUnit, AStepRedrawsBothSquaresAndRemembersWhereItCameFrom) {
    reset_world();
    open_keys("");
    int ac = add_general(0, RANK_GENERAL, UNIT_FOOT, 50);
    int dc = add_general(1, RANK_GENERAL, UNIT_FOOT, 50);
    set_side(0, 0, 100, {ac});
    set_side(1, 1, 100, {dc});
    put_unit(0, 0, 3, 3);
    put_unit(1, 0, 12, 4);
    battle.cur_side = 0;
    battle.cur_unit = 0;
    // The arguments are steps in x and y, with row 0 in the north: (3, 3) plus (1, -1) gives (4,
    // 2).
    move_unit(1, -1);
    EXPECT_EQ(battle.war_sides[0].unit_x[0], 4);
    EXPECT_EQ(battle.war_sides[0].unit_y[0], 2);
    EXPECT_EQ(battle.war_sides[0].prev_x[0], 3);
    EXPECT_EQ(battle.war_sides[0].prev_y[0], 3);
    move_unit(0, 0);  // standing still: the previous square becomes its own
    EXPECT_EQ(battle.war_sides[0].prev_x[0], 4);
    EXPECT_EQ(battle.war_sides[0].prev_y[0], 2);
}

// Opens the gate east of the acting unit once and reports whether it opened.
bool try_gate(int side, int enemy_training, unsigned seed) {
    reset_world();
    open_keys("");
    // The commander facing the acting unit gets enemy_training; the acting one keeps 50.
    int ac = add_general(0, RANK_GENERAL, UNIT_FOOT, 50, 50, side == 1 ? enemy_training : 50);
    int dc = add_general(1, RANK_GENERAL, UNIT_FOOT, 50, 50, side == 0 ? enemy_training : 50);
    set_side(0, 0, 100, {ac});
    set_side(1, 1, 100, {dc});
    put_unit(side, 0, 5, 5);
    put_unit(1 - side, 0, 0, 0);
    battle.battle_grid[0][6][5] = TERRAIN_GATE;
    battle.cur_side = static_cast<int16_t>(side);
    battle.cur_unit = 0;
    game_srand(seed);
    move_unit(1, 0);
    EXPECT_EQ(battle.war_sides[side].unit_x[0], 5) << "a unit never steps onto a gate";
    // An opened gate becomes plain ground. The unit stays at (5, 5) either way, so the terrain is
    // what shows success.
    return battle.battle_grid[0][6][5] == TERRAIN_PLAIN;
}

// The three counts use the same 200 seeds. The defender opens the gate each time even against
// training 999; the attacker needs more than 180 openings against training 1, and between 1 and 99
// against 990.
TEST(MoveUnit, TheDefenderAlwaysOpensAGateAndTheAttackerByTheEnemyCommandersTraining) {
    int defender = 0, weak = 0, strong = 0;
    for (unsigned seed = 0; seed < 200; ++seed) {
        defender += try_gate(1, 999, seed);
        weak += try_gate(0, 1, seed);
        strong += try_gate(0, 990, seed);
    }
    EXPECT_EQ(defender, 200);
    EXPECT_GT(weak, 180);
    EXPECT_LT(strong, 100);
    EXPECT_GT(strong, 0);
}

TEST(MoveUnit, GateMessagesOnTheRowAboveTheLast) {
    ASSERT_TRUE(try_gate(1, 50, 0));
    EXPECT_NE(screen_text().find(u8"門が開きました！"), std::string::npos);
    bool held = false;
    // Stops at the first seed whose gate holds, since another try_gate() would reset the world and
    // replace the screen read below.
    for (unsigned seed = 0; seed < 50 && !held; ++seed) held = !try_gate(0, 990, seed);
    ASSERT_TRUE(held);
    char line[400];
    // Screen rows count from 1, so screen_rows - 1 is the row above the last.
    screen_row_utf8(world.modes.screen_rows - 1, line, sizeof line);
    EXPECT_STREQ(line, u8"門は開きません！");
}

TEST(SpreadRumour, SuccessLowersTheEnemyAndFailureTheAuthor) {
    // No seed is set here, so politics alone has to decide: 0 fails and 200 succeeds.
    for (int politics : {0, 200}) {
        reset_world();
        open_keys("");
        int ac = add_general(0, RANK_GENERAL, UNIT_FOOT, 50);
        int dc = add_general(1, RANK_GENERAL, UNIT_FOOT, 50);
        game.bushos[ac].politics = static_cast<int16_t>(politics);
        set_side(0, 0, 100, {ac});
        set_side(1, 1, 100, {dc});
        battle.cur_side = 0;
        battle.cur_unit = 0;
        spread_rumour();
        bool worked = politics > 0;
        // The rumour costs one side a tenth, from 1.0 to 0.9, and leaves the other at 1.0; which
        // side pays depends on success.
        EXPECT_DOUBLE_EQ(battle.war_sides[1].morale, worked ? 0.9 : 1.0);
        EXPECT_DOUBLE_EQ(battle.war_sides[0].morale, worked ? 1.0 : 0.9);
        std::string s = screen_text();
        EXPECT_NE(s.find(worked ? u8"守り軍の士気が下がりました！" : u8"攻め軍の士気が下がった・・・"),
                  std::string::npos)
            << s;
    }
}

}  // namespace
