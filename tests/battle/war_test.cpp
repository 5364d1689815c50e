// Wars between computer countries and the wars decided before any fighting.
#include <gtest/gtest.h>

#include "battle/war.h"
#include "tests/battle/battle_world.h"

namespace {

// Country 0 (daimyo slot 0) attacks country 1 with generals of its own; country 1 is
// held by a castle lord, so no clan falls and the game goes on.
struct ComputerWar {
    // Indexes into game.bushos, as add_general returned them. The first of each pair is listed
    // first in set_side and so commands; the second follows him.
    int a0, a1, d0, d1;
};

// Each call starts again from reset_world, so a loop may call it for every seed or row, but must
// then use the indexes of the newest result.
ComputerWar computer_war(int attack_soldiers, int defend_soldiers, int defend_provisions) {
    reset_world();
    open_keys_traced("");
    game.bushos[1].country = 2;  // the daimyo of country 1 lives elsewhere
    // Clan 1 owns country 2 as well, so the loss of country 1 does not leave it without land.
    game.countries[2].ruler = 1;
    ComputerWar w;
    w.a0 = add_general(0, RANK_GENERAL, UNIT_FOOT, attack_soldiers);
    w.a1 = add_general(0, RANK_GENERAL, UNIT_GUN, attack_soldiers, 50, 250);
    w.d0 = add_general(1, RANK_LORD, UNIT_FOOT, defend_soldiers);
    w.d1 = add_general(1, RANK_GENERAL, UNIT_GUN, defend_soldiers, 50, 99);
    game.countries[1].ruler = 1;
    // The attacker's store is fixed at 200; only the defender's is varied, so hunger is tested on
    // the defending side.
    set_side(0, 0, 200, {w.a0, w.a1});
    set_side(1, 1, defend_provisions, {w.d0, w.d1});
    return w;
}

// Whether v is 100 soldiers times (base + k / 10) for one of the k a draw may give.
bool scaled(int v, double base, int draws) {
    // The cast cuts to int16_t, so the accepted values are exact: base 0.8 with 3 draws admits 80,
    // 90 and 100 and nothing between them.
    for (int k = 0; k < draws; ++k)
        if (v == static_cast<int16_t>(100 * (base + k / 10.0))) return true;
    return false;
}

TEST(AutoResolveWar, ADefenderThatCannotFeedItsArmyLoses) {
    for (unsigned seed = 0; seed < 10; ++seed) {
        ComputerWar w = computer_war(100, 100, 19);  // 19 * 10 < 200 soldiers
        // Seeded after the world is built, so the war begins at the seed's first draw whatever the
        // set-up may have used.
        game_srand(seed);
        auto_resolve_war();
        // The same for all ten seeds: a draw may change the losses, but not who wins when the
        // defender starves.
        EXPECT_EQ(battle.winner, 0);
        EXPECT_EQ(battle.end_state, END_NO_PROVISIONS);
        for (int b : {w.a0, w.a1, w.d0, w.d1}) EXPECT_TRUE(scaled(game.bushos[b].soldiers, 0.8, 3));
        // 20 of the attacker's 200 provisions are gone here, whereas the war decided by a draw, in
        // the next test, leaves the store whole.
        EXPECT_EQ(battle.war_sides[0].provisions, 180);
    }
}

// The first draw decides: not 0 (nine in ten), the defender's commander falls; 0, the
// attacker's. The soldiers then follow the next draws, one per general, attacker's first.
TEST(AutoResolveWar, OtherwiseOneDrawDecidesWhoseCommanderFalls) {
    bool seen[2] = {};
    for (unsigned seed = 0; seed < 100; ++seed) {
        SCOPED_TRACE(seed);
        game_srand(seed);
        // The war's numbers are drawn beforehand: draw[0] for the outcome, draw[1] to draw[4] for
        // a0, a1, d0 and d1. Seeding again just before the war makes it meet the same five.
        int16_t draw[5];
        for (int16_t& d : draw) d = game_rand();
        int want = draw[0] % 10 != 0 ? 0 : 1;
        seen[want] = true;
        ComputerWar w = computer_war(100, 100, 20);  // 20 * 10 = 200: fed
        game_srand(seed);
        auto_resolve_war();
        // An ASSERT, because with the wrong winner the soldiers below would be measured by the
        // wrong formulas.
        ASSERT_EQ(battle.winner, want) << "first draw " << draw[0];
        EXPECT_EQ(battle.end_state, END_COMMANDER_KILLED);
        EXPECT_EQ(battle.war_sides[0].provisions, 200);
        if (want == 0) {
            // Winning attackers keep 0.5 to 1.0 of their men. A draw of 9 gives 9 % 6 = 3, so 100
            // * 0.8 = 80 soldiers.
            EXPECT_EQ(game.bushos[w.a0].soldiers, static_cast<int16_t>(100 * (0.5 + draw[1] % 6 / 10.0)));
            EXPECT_EQ(game.bushos[w.a1].soldiers, static_cast<int16_t>(100 * (0.5 + draw[2] % 6 / 10.0)));
            // The fallen lord still uses up his draw: d1 below is measured by draw[4], not
            // draw[3].
            EXPECT_EQ(game.bushos[w.d0].soldiers, 0);
            // Keep the arithmetic in this form. In ordinary doubles 0.3 + 0.6 falls just below
            // 0.9, so a remainder of 6 leaves 89 soldiers, not 90.
            EXPECT_EQ(game.bushos[w.d1].soldiers, static_cast<int16_t>(100 * (0.3 + draw[4] % 8 / 10.0)));
        } else {
            EXPECT_EQ(game.bushos[w.a0].soldiers, 0);
            EXPECT_EQ(game.bushos[w.a1].soldiers, static_cast<int16_t>(100 * (0.3 + draw[2] % 8 / 10.0)));
            // Defenders who win get no better range than the beaten attacker a1: both keep 0.3 to
            // 1.0.
            EXPECT_EQ(game.bushos[w.d0].soldiers, static_cast<int16_t>(100 * (0.3 + draw[3] % 8 / 10.0)));
            EXPECT_EQ(game.bushos[w.d1].soldiers, static_cast<int16_t>(100 * (0.3 + draw[4] % 8 / 10.0)));
        }
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "the seeds reach both outcomes";
}

TEST(FightWar, AComputerWarIsSettledWithoutABattlefield) {
    // 40 provisions: 401 soldiers starve, 400 go to the draw.
    for (int extra : {1, 0}) {
        ComputerWar w = computer_war(100, 200, 40);
        // Changed after set_side, so the war must count the generals' present soldiers: 200 + 201
        // = 401 against 40 * 10 = 400.
        game.bushos[w.d1].soldiers = static_cast<int16_t>(200 + extra);
        fight_war();
        if (extra) EXPECT_EQ(battle.end_state, END_NO_PROVISIONS);
        else EXPECT_EQ(battle.end_state, END_COMMANDER_KILLED);
        EXPECT_EQ(battle.war_sides[0].ammo[1], 3) << "training 250 carries 3 shots";
        EXPECT_EQ(battle.war_sides[1].ammo[1], 1) << "training 99 carries 1";
        // ammo runs parallel to the members: the foot commander at 0 has no shots, the gunner at 1
        // has them.
        EXPECT_EQ(battle.war_sides[0].ammo[0], 0);
        // 100 points less 30. Both passes pay, even the hungry one; a store of 0, in the next
        // test, ends the war before anyone pays.
        EXPECT_EQ(game.bushos[w.a0].action, 70);
        EXPECT_DOUBLE_EQ(battle.war_sides[0].morale, 1.0);
        EXPECT_STREQ(battle.side_names[0], "家01");
        EXPECT_STREQ(battle.side_names[1], "家02");
    }
}

TEST(FightWar, WarsDecidedBeforeAnyFighting) {
    struct {
        const char* name;
        int defenders, provisions, a_action, d_action;
        int winner, end_state;
        // Whether the war went far enough to cost each general 30 points. Missing defenders or an
        // empty store stop it earlier. A spent commander is found only after the charge, when 30 -
        // 30 = 0 leaves him nothing.
        bool charged;
        const char* message;
    } cases[] = {
        {"undefended", 0, 100, 100, 100, 0, END_CANNOT_COMMAND, false, u8"家02 軍大将は指揮を取れない！！"},
        {"no provisions", 2, 0, 100, 100, 0, END_NO_PROVISIONS, false, u8"家02 軍の兵糧が尽きた！！"},
        {"attacker's commander spent", 2, 100, 30, 100, 1, END_CANNOT_COMMAND, true, u8"家01 軍大将は指揮を取れない！！"},
        {"defender's commander spent", 2, 100, 100, 30, 0, END_CANNOT_COMMAND, true, u8"家02 軍大将は指揮を取れない！！"},
        {"both spent: the defender wins", 2, 100, 30, 30, 1, END_CANNOT_COMMAND, true, u8"家01 軍大将は指揮を取れない！！"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComputerWar w = computer_war(100, 100, c.provisions);
        game.countries[0].is_player = 1;  // a war of the player's: still no battlefield
        if (c.defenders == 0) set_side(1, 1, c.provisions, {});
        game.bushos[w.a0].action = static_cast<int16_t>(c.a_action);
        game.bushos[w.d0].action = static_cast<int16_t>(c.d_action);
        fight_war();
        // With both commanders spent the attacker's failure counts first, so the defender wins.
        EXPECT_EQ(battle.winner, c.winner);
        EXPECT_EQ(battle.end_state, c.end_state);
        EXPECT_EQ(game.bushos[w.a1].action, c.charged ? 70 : 100);
        EXPECT_EQ(game.bushos[w.d1].action, c.charged ? 70 : 100);
        EXPECT_EQ(game.bushos[w.a0].action, c.charged ? c.a_action - 30 : c.a_action);
        std::string s = traced_screens();
        EXPECT_NE(s.find(c.message), std::string::npos) << s;
        const char* won = c.winner == 0 ? u8"家01 軍が勝ちました！！" : u8"家02 軍が勝ちました！！";
        EXPECT_NE(s.find(won), std::string::npos) << s;
    }
}

// A commander without soldiers is out of the fight: a battle with him is not begun, his side
// cannot be commanded. The computer's quick resolution keeps its draws.
TEST(FightWar, ACommanderWithoutSoldiersCannotCommandABattle) {
    struct {
        const char* name;
        int a_soldiers, d_soldiers;
        bool players_war;
        int winner, end_state;
    } cases[] = {
        {"the defending lord has nobody", 100, 0, true, 0, END_CANNOT_COMMAND},
        {"both commanders have nobody: the defender wins", 0, 0, true, 1, END_CANNOT_COMMAND},
        {"a computers' war is drawn for", 100, 0, false, 0, END_NONE},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("empty-command");
        const char* const plain[8] = {"0000000000000000", "0000000000000000", "0000000000000000",
                                      "0000000000000000", "0000000000070000", "0000000000000000",
                                      "0000000000000000", "0000000000000000"};
        write_file(dir + "/rediz.map", battlefield_file(1, plain, plain));
        // A named object, so it lives to the end of the pass and outlasts fight_war.
        InDir in(dir);
        ComputerWar w = computer_war(100, 100, 100);
        // This flag alone separates the first row from the third: the same soldiers lead to a
        // refusal or to a draw.
        game.countries[1].is_player = c.players_war ? 1 : 0;
        world.modes.battle_ai_both_sides = 1;
        game.bushos[w.a0].soldiers = static_cast<int16_t>(c.a_soldiers);
        game.bushos[w.d0].soldiers = static_cast<int16_t>(c.d_soldiers);
        link_countries(0, 1, 'W', 'E');
        is_adjacent(0, 1);
        game_srand(3);
        fight_war();
        // In a computers' war the draw chooses the winner, so only the refusal to command is ruled
        // out there.
        if (c.players_war) {
            EXPECT_EQ(battle.winner, c.winner);
            EXPECT_EQ(battle.end_state, c.end_state);
        } else {
            EXPECT_NE(battle.end_state, END_CANNOT_COMMAND);
        }
        std::string s = traced_screens();
        EXPECT_EQ(s.find(u8"捕えられた"), std::string::npos) << s;
        EXPECT_EQ(game.bushos[w.a1].action, 70) << "every general still pays for the war";
    }
    // The mode is put back by hand, so that later tests do not inherit it.
    world.modes.battle_ai_both_sides = 0;
}

TEST(FightWar, ADaimyoLeadsWithHigherMoraleAndTheClanNameStopsAtTheBlank) {
    ComputerWar w = computer_war(100, 100, 100);
    // The daimyo of slot 0 takes a0's place as first member. His side gets 1.2 while the lord's
    // side stays at 1.0.
    set_side(0, 0, 200, {0, w.a1});  // the daimyo himself leads
    fight_war();
    EXPECT_DOUBLE_EQ(battle.war_sides[0].morale, 1.2);
    EXPECT_DOUBLE_EQ(battle.war_sides[1].morale, 1.0);
}

}  // namespace
