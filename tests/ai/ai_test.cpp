// The computer's turn: who acts, the force it wants, the army it assembles, the launch with
// its ranks and defenders, and the four development steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/ai_turn.h"
#include "ai/turn_survey.h"
#include "battle/battle_state.h"
#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "tests/support/strategic_world.h"
#include "ui/console.h"

namespace {

// Makes a and b each other's only neighbours.
void only_neighbours(int a, int b) {
    std::snprintf(game.countries[a].neighbors, sizeof game.countries[a].neighbors, "%02d", b + 1);
    std::snprintf(game.countries[a].entry_sides, sizeof game.countries[a].entry_sides, "E");
    std::snprintf(game.countries[b].neighbors, sizeof game.countries[b].neighbors, "%02d", a + 1);
    std::snprintf(game.countries[b].entry_sides, sizeof game.countries[b].entry_sides, "W");
}

TEST(ComputerChoosers, ReadyListIsEveryQualifiedGeneralShuffled) {
    reset_world();
    game.current_country = 3;
    int a = add_busho(3, RANK_GENERAL, 10, 30);
    add_busho(3, RANK_GENERAL, 10, 29);
    int c = add_busho(3, RANK_GENERAL, 10, 500);
    add_busho(4, RANK_GENERAL, 10, 500);
    game_srand(1);
    EXPECT_EQ(list_ready_busho(30), 2);
    int found[3] = {picker.list[0], picker.list[1], picker.list[2]};
    std::sort(found, found + 3);
    EXPECT_EQ(found[0], 3);
    EXPECT_EQ(found[1], a);
    EXPECT_EQ(found[2], c);
    EXPECT_EQ(picker.list[3], -1);
    EXPECT_EQ(list_ready_busho(501), -1);
    for (int16_t e : picker.list) EXPECT_EQ(e, -1);
    // 50 swaps of two draws each: the generator has moved by 100 draws.
    game_srand(1);
    list_ready_busho(30);
    int16_t after_list = game_rand();
    game_srand(1);
    for (int i = 0; i < 100; ++i) game_rand();
    EXPECT_EQ(game_rand(), after_list);
}

TEST(ComputerChoosers, MostPoliticalNeedsMoreThanTheMinimumAndTiesGoHigh) {
    reset_world();
    game.current_country = 3;
    game.bushos[3].politics = 10;
    add_busho(3, RANK_GENERAL, 10, 91, 80);
    int b = add_busho(3, RANK_GENERAL, 10, 91, 80);
    add_busho(3, RANK_GENERAL, 10, 90, 99);  // exactly 90 is not more than 90
    add_busho(5, RANK_GENERAL, 10, 200, 100);
    EXPECT_EQ(most_political_busho(90), b);
    EXPECT_EQ(most_political_busho(99), 3);
    EXPECT_EQ(most_political_busho(500), -1);
}

TEST(ComputerForce, NeededArmyByTemperClanAndSeat) {
    struct Case {
        int temper;
        bool player, seat;
        int needed;  // against 101 soldiers
    } cases[] = {
        {1, true, true, 151}, {1, true, false, 121}, {1, false, true, 202}, {1, false, false, 151},
        {0, true, true, 202}, {0, true, false, 151}, {0, false, true, 202}, {0, false, false, 202},
    };
    // Alone or in a hot-seat game, where every player's clan is a player's clan.
    for (int players : {1, 3})
        for (const Case& c : cases) {
            reset_world();
            game.players = static_cast<int16_t>(players);
            game.ai_temper = static_cast<int16_t>(c.temper);
            game.countries[7].is_player = static_cast<int16_t>(c.player ? players : 0);
            if (!c.seat) add_busho(7, RANK_LORD, 10, 10);  // a castle lord beside the daimyo
            EXPECT_EQ(ai_force_needed(7, 101), c.needed) << players << c.temper << c.player << c.seat;
        }
    game.players = 1;
}

// Country 1 (index 0) against country 2 (index 1), neighbours of each other only.
class ComputerWar : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_world();
        only_neighbours(0, 1);
        game.current_country = 0;
        game.countries[0].rice = 500;
        game.countries[1].rice = 100;
        game.bushos[0].soldiers = 10;  // the daimyo at home
        game.bushos[1].soldiers = 20;  // the defender's daimyo
        game_srand(3);
    }
};

TEST_F(ComputerWar, NoSearchWithoutRiceForEverySoldier) {
    game.bushos[0].soldiers = 50;
    game.bushos[0].action = 0;
    int g = add_busho(0, RANK_GENERAL, 50, 100);
    game.bushos[1].soldiers = 1;
    game.countries[0].rice = 100;  // exactly the 100 soldiers
    open_keys("");
    EXPECT_EQ(ai_try_war(), 0);
    EXPECT_EQ(game.bushos[g].country, 0);
    game.countries[0].rice = 101;
    open_keys("");
    EXPECT_EQ(ai_try_war(), 1);
}

// In a hot-seat game the computer's attack on player 2's country hands him the keyboard
// before he chooses his defenders: the first key goes to the hand-over, the second leaves the
// list with nobody marked.
TEST_F(ComputerWar, AnAttackOnAPlayersCountryHandsHimTheKeyboard) {
    for (int players : {1, 2}) {
        SetUp();
        game.players = static_cast<int16_t>(players);
        game.at_keyboard = 1;
        game.countries[1].is_player = static_cast<int16_t>(players);
        game.bushos[0].soldiers = 50;
        game.bushos[0].action = 0;
        add_busho(0, RANK_GENERAL, 50, 100);
        game.bushos[1].soldiers = 1;
        add_busho(1, RANK_GENERAL, 10, 100);  // offered to the defender
        game.countries[0].rice = 101;
        game.countries[1].rice = 0;  // no provisions: the war is decided without a battle
        // The defender's daimyo falls: the keys after them answer his fall or the game over.
        open_keys("<space><esc><enter><enter>");
        EXPECT_EQ(ai_try_war(), 1);
        EXPECT_EQ(battle.war_sides[1].last_member, players == 1 ? 1 : 0)
                << "one player: the space marked the general";
        EXPECT_EQ(game.at_keyboard, players == 1 ? 1 : 2);
    }
    game.players = 1;
    game.at_keyboard = 0;
}

// The turn's survey answers the search; the launch closes it before the war moves anyone, and
// a turn never leaves it open.
TEST_F(ComputerWar, LaunchClosesTheTurnSurvey) {
    game.bushos[0].soldiers = 50;
    game.bushos[0].action = 0;
    add_busho(0, RANK_GENERAL, 50, 100);
    game.bushos[1].soldiers = 1;
    game.countries[0].rice = 101;
    open_keys("");
    open_turn_survey();
    EXPECT_EQ(ai_try_war(), 1);
    EXPECT_FALSE(turn_survey.open);
    open_keys("");
    game.current_country = 0;
    ai_country_turn();
    EXPECT_FALSE(turn_survey.open);
}

TEST_F(ComputerWar, ArmyMustExceedTheForceAndLeaveMoreThanThirtyPercentAtHome) {
    struct Case {
        const char* what;
        int home, army, defender, target_rice;
        bool war;
    } cases[] = {
        {"an army of twice the enemy is not enough", 100, 40, 20, 100, false},
        {"an army above twice the enemy", 100, 41, 20, 100, true},
        {"30 of 100 at home is not more than 30 percent", 30, 70, 1, 100, false},
        {"a starving target is attacked with any army", 100, 10, 100, 9, true},
    };
    for (const Case& c : cases) {
        SetUp();
        game.bushos[0].soldiers = static_cast<int16_t>(c.home);
        game.bushos[0].action = 0;  // the daimyo stays home
        add_busho(0, RANK_GENERAL, c.army, 100);
        game.bushos[1].soldiers = static_cast<int16_t>(c.defender);
        game.countries[1].rice = static_cast<int16_t>(c.target_rice);
        open_keys("");
        EXPECT_EQ(ai_try_war() == 1, c.war) << c.what;
    }
}

// A search that no order of the ready generals could win still takes the ready list's hundred
// draws for every neighbour it weighs, so the random sequence goes on as if it had shuffled.
TEST_F(ComputerWar, AHopelessSearchTakesTheDrawsOfEveryList) {
    struct Case {
        const char* what;
        int defender;  // soldiers of each neighbour's daimyo
        int ready;     // action points of the two generals
        int lists;     // ready lists drawn
    } cases[] = {
        {"beating either neighbour would leave too little at home", 50, 100, 2},
        {"an army was possible against neither, by the order of the draws", 40, 100, 2},
        {"nobody is ready: no list, no draws", 50, 10, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        std::snprintf(game.countries[0].neighbors, sizeof game.countries[0].neighbors, "0203");
        std::snprintf(game.countries[0].entry_sides, sizeof game.countries[0].entry_sides, "EW");
        game.bushos[0].soldiers = 100;
        game.bushos[0].action = 0;  // the daimyo stays home
        add_busho(0, RANK_GENERAL, 10, c.ready);
        add_busho(0, RANK_GENERAL, 10, c.ready);
        game.bushos[1].soldiers = static_cast<int16_t>(c.defender);
        game.bushos[2].soldiers = static_cast<int16_t>(c.defender);
        game.countries[1].rice = 100;
        game.countries[2].rice = 100;
        open_keys("");
        game_srand(9);
        for (int i = 0; i < 100 * c.lists; ++i) game_rand();
        int16_t want = game_rand();
        game_srand(9);
        ASSERT_EQ(ai_try_war(), 0) << c.what;
        EXPECT_EQ(game_rand(), want) << c.what;
    }
}

// A country of one never attacks: its only general would leave nobody at home anyway, so
// what shows the rule is that the target is passed over before its ready list is drawn.
TEST_F(ComputerWar, ASingleGeneralNeverAttacks) {
    game.bushos[0].soldiers = 500;
    game.bushos[1].soldiers = 1;
    game.countries[0].rice = 999;
    open_keys("");
    game_srand(5);
    int16_t first = game_rand();
    game_srand(5);
    EXPECT_EQ(ai_try_war(), 0);
    EXPECT_EQ(game_rand(), first) << "a ready list was drawn";
}

// Generals of two soldiers against 5 (more than 10 needed): five of them are not enough and
// six would be, so only a limit of five generals keeps the army from marching.
TEST_F(ComputerWar, TheArmyHasAtMostFiveGenerals) {
    struct Case {
        int generals, defender;
        bool war;
    } cases[] = {
        {6, 4, true},   // five are enough
        {6, 5, false},  // a sixth would be needed
    };
    for (const Case& c : cases) {
        SetUp();
        game.bushos[0].action = 0;  // the daimyo stays home
        game.bushos[0].soldiers = 900;
        for (int i = 0; i < c.generals; ++i) add_busho(0, RANK_GENERAL, 2, 100);
        game.countries[0].rice = 999;
        game.bushos[1].soldiers = static_cast<int16_t>(c.defender);
        open_keys("");
        ASSERT_EQ(ai_try_war() == 1, c.war) << "defender " << c.defender;
        if (c.war) {
            EXPECT_EQ(battle.war_sides[0].last_member, 4);
        }
    }
}

TEST_F(ComputerWar, NeighboursAreTriedInListOrderUntilOneGivesAWar) {
    struct Case {
        const char* what;
        bool same_clan;   // country 2 belongs to the attacker's clan
        int defender2;    // soldiers of country 2's daimyo
    } cases[] = {
        {"a neighbour of the same clan is passed over", true, 1},
        {"a neighbour that would need a sixth general is given up", false, 100},
    };
    for (const Case& c : cases) {
        SetUp();
        // Country 1 borders 2 and 3; country 3 lists country 1 second, from the south.
        std::snprintf(game.countries[0].neighbors, sizeof game.countries[0].neighbors, "0203");
        std::snprintf(game.countries[0].entry_sides, sizeof game.countries[0].entry_sides, "EW");
        std::snprintf(game.countries[2].neighbors, sizeof game.countries[2].neighbors, "0501");
        std::snprintf(game.countries[2].entry_sides, sizeof game.countries[2].entry_sides, "NS");
        if (c.same_clan) game.countries[1].ruler = 0;
        game.bushos[0].soldiers = 100;
        game.bushos[0].action = 0;  // the daimyo stays home
        for (int i = 0; i < 6; ++i) add_busho(0, RANK_GENERAL, 10, 100);
        game.bushos[1].soldiers = static_cast<int16_t>(c.defender2);
        game.bushos[2].soldiers = 5;  // more than 10 is needed: two generals
        game.countries[2].rice = 100;
        game.entry_side = 0;
        open_keys("");
        ASSERT_EQ(ai_try_war(), 1) << c.what;
        EXPECT_EQ(battle.war_sides[0].last_member, 1) << c.what;
        EXPECT_EQ(battle.war_sides[0].provisions, 20) << c.what;
        EXPECT_EQ(battle.war_sides[1].country, 2) << c.what;
        EXPECT_EQ(battle.war_sides[1].provisions, 100) << c.what;
        EXPECT_EQ(game.countries[1].rice, 100) << c.what;  // the passed-over neighbour keeps its rice
        // The letter comes from the target's own list, where country 1 stands second.
        EXPECT_EQ(game.entry_side, 'S') << c.what;
    }
}

TEST_F(ComputerWar, LaunchCarriesRiceAndHandsTheCastleToThoseWhoStay) {
    // The daimyo marches with one general; the two who stay become castle lords.
    game.bushos[0].soldiers = 60;
    int marcher = add_busho(0, RANK_GENERAL, 0, 100);
    game.bushos[marcher].soldiers = 0;  // no soldiers: never taken
    int stay1 = add_busho(0, RANK_GENERAL, 20, 10);
    int stay2 = add_busho(0, RANK_GENERAL, 20, 10);
    game.countries[1].rice = 0;  // the defender has nothing to eat: decided without a battle
    open_keys("");
    ASSERT_EQ(ai_try_war(), 1);
    EXPECT_EQ(battle.war_sides[0].last_member, 0);
    EXPECT_EQ(battle.war_sides[0].members[0], 0);
    EXPECT_EQ(battle.war_sides[0].members[1], -1);
    EXPECT_EQ(battle.war_sides[0].provisions, 60);
    EXPECT_EQ(battle.war_sides[1].provisions, 0);
    EXPECT_EQ(game.countries[0].rice, 440);
    EXPECT_EQ(game.bushos[stay1].rank, RANK_LORD);
    EXPECT_EQ(game.bushos[stay2].rank, RANK_LORD);
    EXPECT_EQ(game.bushos[marcher].rank, RANK_LORD);  // at home, out of the army
    EXPECT_EQ(game.bushos[0].rank, RANK_DAIMYO);
    EXPECT_EQ(game.bushos[0].country, 1);  // the war was won and the daimyo moved his seat
    EXPECT_EQ(game.countries[1].ruler, 0);
}

TEST_F(ComputerWar, TheCommanderTakesTheMarchingLordsRankAndLeavesAsAGeneral) {
    // The country is held by a castle lord; the daimyo sits elsewhere. Two generals of 20
    // are needed against 15, and whichever of the two commands, the other marches as a
    // general and the one who stays holds the castle.
    bool saw_swap = false, saw_lord_commanding = false;
    for (unsigned seed = 0; seed < 40 && !(saw_swap && saw_lord_commanding); ++seed) {
        SetUp();
        game.bushos[0].country = 5;
        int lord = add_busho(0, RANK_LORD, 20, 100);
        int other = add_busho(0, RANK_GENERAL, 20, 100);
        int stay = add_busho(0, RANK_GENERAL, 100, 0);
        game.bushos[1].soldiers = 15;
        game.countries[1].rice = 2;  // not starving: 20 >= 15
        game_srand(seed);
        open_keys("");
        ASSERT_EQ(ai_try_war(), 1);
        ASSERT_EQ(battle.war_sides[0].last_member, 1);
        int marcher = battle.war_sides[0].members[0] == lord ? other : lord;
        (battle.war_sides[0].members[0] == lord ? saw_lord_commanding : saw_swap) = true;
        EXPECT_EQ(game.bushos[marcher].rank, RANK_GENERAL) << seed;
        EXPECT_EQ(game.bushos[stay].rank, RANK_LORD) << seed;
    }
    EXPECT_TRUE(saw_swap);
    EXPECT_TRUE(saw_lord_commanding);
}

// The computer's conquests as they always were: the daimyo's rank has gone to the commander
// at the launch, so the commander is seated in the taken country with it and the daimyo who
// marched with him is a general there.
TEST_F(ComputerWar, AConquestSeatsTheCommanderWhoTookTheDaimyosRank) {
    bool saw_general_commanding = false;
    for (unsigned seed = 0; seed < 40 && !saw_general_commanding; ++seed) {
        SetUp();
        game.bushos[0].soldiers = 25;
        int general = add_busho(0, RANK_GENERAL, 25, 100);
        add_busho(0, RANK_GENERAL, 100, 0);  // stays
        game.countries[1].rice = 2;
        game.bushos[1].action = 0;  // the defender's commander cannot command: decided at once
        game_srand(seed);
        open_keys("");
        ASSERT_EQ(ai_try_war(), 1);
        ASSERT_EQ(battle.war_sides[0].last_member, 1);
        if (battle.war_sides[0].members[0] != general) continue;
        saw_general_commanding = true;
        EXPECT_EQ(game.countries[1].ruler, 0);
        EXPECT_EQ(game.bushos[general].country, 1);
        EXPECT_EQ(game.bushos[general].rank, RANK_DAIMYO);
        EXPECT_EQ(game.bushos[0].country, 1);
        EXPECT_EQ(game.bushos[0].rank, RANK_GENERAL);
        EXPECT_EQ(find_castle_lord(1), general);
    }
    EXPECT_TRUE(saw_general_commanding);
}

// The same army beaten: the commander holds the daimyo's rank, but the clan that falls is the
// daimyo's, who is captured with his army, and all its countries pass to the defender's clan.
TEST_F(ComputerWar, ABeatenArmyThatCarriedTheDaimyosRankTakesHisClanDown) {
    bool saw_general_commanding = false;
    for (unsigned seed = 0; seed < 40 && !saw_general_commanding; ++seed) {
        SetUp();
        game.bushos[0].soldiers = 25;
        int general = add_busho(0, RANK_GENERAL, 25, 30);  // left with 0: cannot command
        add_busho(0, RANK_GENERAL, 100, 0);                // stays
        game.countries[3].ruler = 0;
        game.countries[1].rice = 2;
        game_srand(seed);
        open_keys("");
        ASSERT_EQ(ai_try_war(), 1);
        ASSERT_EQ(battle.war_sides[0].last_member, 1);
        if (battle.war_sides[0].members[0] != general) continue;
        saw_general_commanding = true;
        EXPECT_EQ(battle.winner, 1);
        EXPECT_EQ(game.bushos[0].country, COUNTRY_EXILED) << "the daimyo's clan is gone";
        EXPECT_EQ(game.bushos[general].country, 1);
        EXPECT_EQ(game.bushos[general].rank, RANK_GENERAL) << "the commander is captured, not exiled";
        for (int c : {0, 1, 3}) EXPECT_EQ(game.countries[c].ruler, 1) << "country " << c + 1;
    }
    EXPECT_TRUE(saw_general_commanding);
}

// The lord and, in slot order, the generals with soldiers and 30 action points, five in all.
TEST_F(ComputerWar, TheDefendersOfAComputerCountryAreItsLordAndUpToFourGenerals) {
    game.bushos[0].soldiers = 0;
    game.bushos[0].action = 0;
    add_busho(0, RANK_GENERAL, 200, 100);
    add_busho(0, RANK_GENERAL, 200, 0);
    game.bushos[1].soldiers = 1;
    add_busho(1, RANK_GENERAL, 1, 29);   // too tired: not taken
    int helpers[5];
    for (int& h : helpers) h = add_busho(1, RANK_GENERAL, 1, 30);
    add_busho(1, RANK_GENERAL, 0, 100);  // no soldiers: not taken
    game.countries[1].rice = 1;
    open_keys("");
    ASSERT_EQ(ai_try_war(), 1);
    EXPECT_EQ(battle.war_sides[1].last_member, 4);
    EXPECT_EQ(battle.war_sides[1].members[0], 1);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(battle.war_sides[1].members[j], helpers[j - 1]);
}

// A target with twelve castle lords: the lowest ten stand, nobody else.
TEST_F(ComputerWar, AtMostTenLordsDefend) {
    game.bushos[0].soldiers = 0;
    game.bushos[0].action = 0;
    add_busho(0, RANK_GENERAL, 200, 100);
    add_busho(0, RANK_GENERAL, 200, 0);
    game.bushos[1].soldiers = 1;
    int lords[11];
    for (int& l : lords) l = add_busho(1, RANK_LORD, 0, 100);
    add_busho(1, RANK_GENERAL, 1, 100);
    game.countries[1].rice = 0;
    open_keys("");
    ASSERT_EQ(ai_try_war(), 1);
    EXPECT_EQ(battle.war_sides[1].last_member, 9);
    EXPECT_EQ(battle.war_sides[1].members[0], 1);
    for (int j = 1; j <= 9; ++j) EXPECT_EQ(battle.war_sides[1].members[j], lords[j - 1]);
}

TEST_F(ComputerWar, ThePlayerChoosesTheDefendersOfHisCountryAgainWhenFiveAreMarked) {
    game.countries[1].is_player = 1;
    game.bushos[1].rank = RANK_LORD;  // a castle lord: losing the country does not end the game
    game.bushos[0].soldiers = 0;
    game.bushos[0].action = 0;
    add_busho(0, RANK_GENERAL, 200, 100);
    add_busho(0, RANK_GENERAL, 200, 0);
    game.bushos[1].soldiers = 1;
    int d[5];
    for (int& x : d) x = add_busho(1, RANK_GENERAL, 1, 30);
    game.countries[1].rice = 0;
    // Five marked and confirmed: asked again; then two marked and ESC: those two defend.
    open_keys("<space><down><space><down><space><down><space><down><space><enter>"
              "<space><down><space><esc>");
    ASSERT_EQ(ai_try_war(), 1);
    EXPECT_EQ(battle.war_sides[1].last_member, 2);
    EXPECT_EQ(battle.war_sides[1].members[0], 1);
    EXPECT_EQ(battle.war_sides[1].members[1], d[0]);
    EXPECT_EQ(battle.war_sides[1].members[2], d[1]);
}

TEST_F(ComputerWar, WhoChoosesTheDefendersOfASingleLord) {
    struct Case {
        const char* what;
        int is_player, control, autoplay;
        const char* keys;
        int last_member;
    } cases[] = {
        {"a computer country: the computer takes both", 0, 1, 0, "", 2},
        {"a computer country not ruled directly: the player is asked", 0, 2, 0, "<space><enter>", 1},
        {"a player's delegated country: the player is asked", 1, 2, 0, "<esc>", 0},
        {"computer-only play has nobody to ask", 1, 1, 1, "", 2},
    };
    for (const Case& c : cases) {
        SetUp();
        game.countries[1].is_player = static_cast<int16_t>(c.is_player);
        game.countries[1].control = static_cast<int16_t>(c.control);
        game.computer_only_play = c.autoplay != 0;
        game.bushos[1].rank = RANK_LORD;  // losing the country ends nobody's game
        game.bushos[0].soldiers = 0;
        game.bushos[0].action = 0;
        add_busho(0, RANK_GENERAL, 200, 100);
        add_busho(0, RANK_GENERAL, 200, 0);
        game.bushos[1].soldiers = 1;
        int h1 = add_busho(1, RANK_GENERAL, 1, 30);
        add_busho(1, RANK_GENERAL, 1, 30);
        game.countries[1].rice = 0;
        open_keys(c.keys);
        ASSERT_EQ(ai_try_war(), 1) << c.what;
        EXPECT_EQ(battle.war_sides[1].last_member, c.last_member) << c.what;
        EXPECT_EQ(battle.war_sides[1].members[0], 1) << c.what;
        if (c.last_member >= 1) {
            EXPECT_EQ(battle.war_sides[1].members[1], h1) << c.what;
        }
    }
    game.computer_only_play = false;
}

// Development: one country, figures set per case; the step that acted is seen in the figures.
TEST(ComputerDevelopment, TheFirstStepThatActsEndsTheTurn) {
    reset_world();
    game.current_country = 2;
    Country& k = game.countries[2];
    int g = add_busho(2, RANK_GENERAL, 50, 200, 95);
    game.bushos[2].action = 0;
    // A: 80 soldiers, rice 300 > 96: sells trunc(220 x 0.8) = 176, capped by the gold.
    k.rice = 300;
    k.gold = 900;
    game.rice_rate = 1.5;
    game_srand(1);
    ai_develop();
    EXPECT_EQ(k.rice, 300 - 66);  // trunc(99 / 1.5) = 66
    EXPECT_EQ(k.gold, 999);
    EXPECT_EQ(game.bushos[g].action, 150);
    // Too little to sell (5 or less): the later steps are tried and the rice stays.
    game.bushos[g].soldiers = 10;
    game.bushos[g].action = 200;
    k.rice = 15;  // 12 < 15, but trunc(5 x 0.8) = 4
    k.gold = 0;
    k.kokudaka = 0;
    k.loyalty = 0;
    ai_develop();
    EXPECT_EQ(k.rice, 15);
}

TEST(ComputerDevelopment, InvestmentPrefersAlmsThenLand) {
    struct Case {
        int town, kokudaka, loyalty;
        int which;  // 0 town, 1 land, 2 alms
    } cases[] = {{100, 200, 200, 0}, {300, 200, 400, 1}, {300, 400, 200, 2}, {300, 200, 200, 2}};
    for (const Case& c : cases) {
        reset_world();
        game.current_country = 2;
        Country& k = game.countries[2];
        game.bushos[2].action = 0;
        int g = add_busho(2, RANK_GENERAL, 100, 91, 60);
        k.rice = 0;
        k.gold = 100;
        k.town = static_cast<int16_t>(c.town);
        k.kokudaka = static_cast<int16_t>(c.kokudaka);
        k.loyalty = static_cast<int16_t>(c.loyalty);
        unsigned seed = 0;
        for (;; ++seed) {
            game_srand(seed);
            if (game_rand() % 3 == 0) break;
        }
        game_srand(seed);
        ai_develop();
        EXPECT_EQ(k.gold, 20);
        EXPECT_EQ(game.bushos[g].action, 31);
        EXPECT_EQ(k.town != c.town, c.which == 0);
        EXPECT_EQ(k.kokudaka != c.kokudaka, c.which == 1);
        EXPECT_EQ(k.loyalty > c.loyalty, c.which == 2);
    }
}

TEST(ComputerDevelopment, ConscriptionNeverLiftsAGeneralAbove100) {
    struct Case {
        int soldiers;
        int after;
    } cases[] = {{90, 100}, {100, 100}, {10, 43}};
    for (const Case& c : cases) {
        reset_world();
        game.current_country = 2;
        Country& k = game.countries[2];
        game.bushos[2].action = 0;
        game.bushos[2].soldiers = 0;
        int g = add_busho(2, RANK_GENERAL, c.soldiers, 110, 10);
        k.rice = 0;
        k.gold = 100;  // 100 / 2.0 / 1.5 = 33
        k.kokudaka = 600;
        k.loyalty = 400;
        game.soldier_rate = 2.0;
        unsigned seed = 0;
        for (;; ++seed) {  // a seed whose investment draw says no
            game_srand(seed);
            if (game_rand() % 3 != 0) break;
        }
        game_srand(seed);
        ai_develop();
        EXPECT_EQ(game.bushos[g].soldiers, c.after) << c.soldiers;
    }
}

TEST(ComputerDevelopment, TrainingInAboutHalfOfTheTurnsThatReachIt) {
    reset_world();
    game.current_country = 2;
    game.bushos[2].action = 0;
    int g = add_busho(2, RANK_GENERAL, 100, 0, 10);
    game.countries[2].rice = 0;
    game.countries[2].gold = 0;
    game.countries[2].kokudaka = 0;
    int trained = 0;
    game_srand(5);
    for (int i = 0; i < 400; ++i) {
        game.bushos[g].action = 90;
        ai_develop();
        if (game.bushos[g].action == 30) ++trained;
    }
    EXPECT_GT(trained, 150);
    EXPECT_LT(trained, 250);
}

}  // namespace
