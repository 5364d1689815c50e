// The month: incomes, harvests, riots and epidemics in their order of draws, action points,
// the calendar and the header of every country's turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "tables/game_state.h"
#include "game/monthly_cycle.h"
#include "battle/battle_state.h"
#include "commands/turn_menu.h"
#include "ui/console.h"
#include "tests/support/strategic_world.h"
#include "frame/sjis.h"

namespace {

// A seed whose first month-event draws (harvest, then event kind) satisfy the test.
template <typename Pred>
unsigned seed_where(Pred pred) {
    for (unsigned s = 0; s < 10000; ++s) {
        game_srand(s);
        int h = game_rand() % 15;
        int e = game_rand() % 20;
        if (pred(h, e)) return s;
    }
    return 0;
}

// Every country riots for sure (loyalty 0, daimyo charisma 1) unless it is an epidemic month.
void certain_riots() {
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        game.countries[c].loyalty = 0;
        game.bushos[c].charisma = 1;
    }
}

TEST(MonthlyEvents, MarchGoldIsCappedAndRiotsTakeAFifth) {
    reset_world();
    certain_riots();
    game.month = 3;
    Country& k = game.countries[4];
    k.gold = 990;
    k.town = 40;
    k.kokudaka = 9;
    game.countries[5].gold = 10;
    game.countries[5].town = 100;
    game_srand(seed_where([](int, int e) { return e != 1; }));
    open_keys("");
    monthly_events();
    EXPECT_EQ(k.gold, 999);     // 990 + 20 is cut
    EXPECT_EQ(k.town, 32);      // the riot after the income: 40 / 5 x 4
    EXPECT_EQ(k.kokudaka, 4);   // 9 / 5 x 4
    EXPECT_EQ(game.countries[5].gold, 60);
    EXPECT_EQ(game.countries[5].town, 80);
}

TEST(MonthlyEvents, SeptemberRiceByTheHarvest) {
    struct Case {
        const char* what;
        bool (*pick)(int h, int e);
        int factor;
    } cases[] = {
        {"good harvest", [](int h, int e) { return h == 2 && e != 1; }, 3},
        {"bad harvest", [](int h, int e) { return h == 3 && e != 1; }, 1},
        {"ordinary", [](int h, int e) { return h > 3 && e != 1; }, 2},
    };
    for (const Case& c : cases) {
        reset_world();
        certain_riots();
        game.month = 9;
        game.countries[6].kokudaka = 100;
        game.countries[6].rice = 100;
        game.countries[7].kokudaka = 10;  // its soldiers (30) eat more than it gains
        game.countries[7].rice = 5;
        game.countries[8].kokudaka = 999;
        game.countries[8].rice = 900;
        game_srand(seed_where(c.pick));
        open_keys("");
        monthly_events();
        EXPECT_EQ(game.countries[6].rice, 100 + c.factor * 50 - 30) << c.what;
        EXPECT_EQ(game.countries[7].rice, 0) << c.what;
        EXPECT_EQ(game.countries[8].rice, 999) << c.what;
    }
}

TEST(MonthlyEvents, AnEpidemicStrikesGeneralsAndStopsRiots) {
    reset_world();
    certain_riots();
    // A stricken general keeps nine tenths of his combat, cut to a whole number.
    struct Case {
        int combat, after;
    } cases[] = {{100, 90}, {55, 49}, {10, 9}, {1, 0}};
    int kind[BUSHO_MAX];  // the case of each general, -1 for the empty slots
    for (int& k : kind) k = -1;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        kind[c] = 0;
        for (int k = 1; k < 4; ++k) kind[add_busho(c, RANK_GENERAL, 10, 10)] = k;
    }
    for (int j = 0; j < BUSHO_MAX; ++j)
        if (kind[j] >= 0) game.bushos[j].combat = static_cast<int16_t>(cases[kind[j]].combat);
    unsigned seed = seed_where([](int, int e) { return e == 1; });
    // Follow the draws: per country one draw of 3, and for a stricken one 200 draws of 2.
    int16_t combat_after[BUSHO_MAX];
    bool struck[4] = {};
    for (int j = 0; j < BUSHO_MAX; ++j) combat_after[j] = game.bushos[j].combat;
    game_srand(seed);
    game_rand();
    game_rand();
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        if (game_rand() % 3 != 1) continue;
        for (int j = 0; j < BUSHO_MAX; ++j) {
            if (game_rand() % 2 != 1 || game.bushos[j].country != c) continue;
            combat_after[j] = static_cast<int16_t>(cases[kind[j]].after);
            struck[kind[j]] = true;
        }
    }
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(struck[k]) << "no general of combat " << cases[k].combat << " struck";
    int16_t kokudaka[COUNTRY_COUNT];
    for (int c = 0; c < COUNTRY_COUNT; ++c) kokudaka[c] = game.countries[c].kokudaka;
    game_srand(seed);
    open_keys("");
    monthly_events();
    for (int j = 0; j < BUSHO_MAX; ++j) EXPECT_EQ(game.bushos[j].combat, combat_after[j]) << j;
    for (int c = 0; c < COUNTRY_COUNT; ++c) EXPECT_EQ(game.countries[c].kokudaka, kokudaka[c]) << c;
}

// The riot draw of country 1 is the month's third event draw, after the harvest and the
// event kind; a seed is picked for each remainder of that draw.
TEST(MonthlyEvents, ARiotNeedsARemainderBelowTwo) {
    struct Case {
        int loyalty, charisma;  // a riot chance of loyalty / 10 + charisma
        int remainder;          // of the riot draw by that chance
        bool riot;
    } cases[] = {
        {0, 10, 0, true},  {0, 10, 1, true},  {0, 10, 2, false},
        {0, 10, 3, false}, {95, 1, 1, true},  {95, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loyalty " << c.loyalty << ", charisma " << c.charisma
                                        << ", remainder " << c.remainder);
        unsigned seed = 0;
        for (unsigned s = 1; s < 10000 && seed == 0; ++s) {
            game_srand(s);
            game_rand();
            int e = game_rand() % 20;
            int r = game_rand();
            if (e != 1 && r % 10 == c.remainder) seed = s;
        }
        ASSERT_NE(seed, 0u);
        reset_world();
        game.countries[0].loyalty = static_cast<int16_t>(c.loyalty);
        game.bushos[0].charisma = static_cast<int16_t>(c.charisma);
        game.countries[0].kokudaka = 100;
        game.countries[0].town = 50;
        game_srand(seed);
        open_keys("");
        monthly_events();
        EXPECT_EQ(game.countries[0].kokudaka, c.riot ? 80 : 100);
        EXPECT_EQ(game.countries[0].town, c.riot ? 40 : 50);
    }
}

// A world where the computer's turns do nothing: no country has rice or a general of its own
// beyond the test's, and nobody has action points for any order.
void quiet_world() {
    reset_world();
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        game.countries[c].rice = 0;
        game.countries[c].gold = 0;
        game.bushos[c].action = -1000;
        game.bushos[c].politics = 0;
        game.bushos[c].combat = 0;
    }
}

TEST(MonthlyCycle, ActionPointsGrowUpTo500ForEveryPlacedGeneral) {
    quiet_world();
    struct Case {
        int country, action, politics, combat, after;
    } cases[] = {
        {COUNTRY_EXILED, 480, 90, 60, 500},
        {COUNTRY_EXILED, 100, 50, 50, 120},
        {COUNTRY_NONE, 100, 50, 50, 100},
        {COUNTRY_EXILED, -40, 49, 0, -31},
    };
    int slots[4];
    for (int i = 0; i < 4; ++i) {
        slots[i] = add_busho(COUNTRY_EXILED, RANK_GENERAL, 0, cases[i].action, cases[i].politics);
        game.bushos[slots[i]].combat = static_cast<int16_t>(cases[i].combat);
    }
    for (int i = 0; i < 4; ++i) game.bushos[slots[i]].country = static_cast<int16_t>(cases[i].country);
    game.month = 12;
    game.year = 1565;
    game_srand(1);
    open_keys("");
    play_month();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game.bushos[slots[i]].action, cases[i].after) << i;
    EXPECT_EQ(game.month, 1);
    EXPECT_EQ(game.year, 1566);
}

TEST(MonthlyCycle, EveryCountryActsInTheShuffledOrderWithItsHeader) {
    quiet_world();
    for (int i = 0; i < COUNTRY_COUNT; ++i) game.turn_order[i] = static_cast<int16_t>(i);
    game_srand(9);
    // The shuffle starts from last month's order and takes 200 draws; the prices follow.
    int16_t expected[COUNTRY_COUNT];
    for (int i = 0; i < COUNTRY_COUNT; ++i) expected[i] = static_cast<int16_t>(i);
    game_srand(9);
    for (int k = 0; k < 100; ++k) {
        int a = game_rand() % 30, b = game_rand() % 30;
        std::swap(expected[a], expected[b]);
    }
    double rice = (game_rand() % 11) / 10.0 + 0.5;
    double soldier = (game_rand() % 6) / 10.0 + 1.5;
    game_srand(9);
    open_keys("");
    play_month();
    for (int i = 0; i < COUNTRY_COUNT; ++i) EXPECT_EQ(game.turn_order[i], expected[i]) << i;
    EXPECT_DOUBLE_EQ(game.rice_rate, rice);
    EXPECT_DOUBLE_EQ(game.soldier_rate, soldier);
    EXPECT_EQ(game.current_country, expected[29]);
    // The last country's header stays on rows 0 and 1, padded by Shift-JIS bytes.
    int c = expected[29];
    char sjis[128], utf8[256];
    std::snprintf(sjis, sizeof sjis, "%10s（%16s領）", country_name(c).s, busho_name(c).s);
    sjis_to_utf8(sjis, utf8, sizeof utf8);
    EXPECT_EQ(row(0).substr(0, std::string(utf8).size()), utf8);
    std::snprintf(sjis, sizeof sjis, "%16sの戦略", busho_name(c).s);
    sjis_to_utf8(sjis, utf8, sizeof utf8);
    EXPECT_EQ(row(1).substr(0, std::string(utf8).size()), utf8);
}

TEST(MonthlyCycle, OnlyThePlayersDirectlyRuledCountriesShowTheMenu) {
    quiet_world();
    struct Case {
        int country, is_player, control;
        bool menu;
    } cases[] = {
        {0, 1, 1, true},
        {1, 1, 2, false},  // delegated: the computer plays it
        {2, 1, 0, false},  // a scenario's 0 is not direct rule either
        {3, 0, 1, false},  // never another clan's country
        {4, 2, 1, true},   // any non-zero is_player is the player's
    };
    for (const Case& c : cases) {
        game.countries[c.country].is_player = static_cast<int16_t>(c.is_player);
        game.countries[c.country].control = static_cast<int16_t>(c.control);
    }
    for (int i = 0; i < COUNTRY_COUNT; ++i) game.turn_order[i] = static_cast<int16_t>(i);
    // One "rest" for each menu, and one more that must still be waiting afterwards.
    game_srand(3);
    open_keys("888");
    play_month();
    EXPECT_EQ(peek_key() & 0xFF, '8');
}

TEST(MonthlyCycle, SummerSoldiersCostMore) {
    quiet_world();
    for (int m = 1; m <= 12; ++m) {
        game.month = static_cast<int16_t>(m);
        game_srand(static_cast<unsigned>(m));
        open_keys("");
        play_month();
        bool summer = m >= 6 && m <= 8;
        EXPECT_GE(game.soldier_rate, summer ? 2.5 : 1.5) << m;
        EXPECT_LE(game.soldier_rate, summer ? 3.0 : 2.0) << m;
        EXPECT_GE(game.rice_rate, 0.5);
        EXPECT_LE(game.rice_rate, 1.5);
    }
}

// The World holds all of a game: put back whole, it plays the same months again, wars and the
// generator's draws included.
TEST(GameRecords, AGamePutBackWholePlaysTheSameMonthsAgain) {
    reset_world();
    for (Country& c : game.countries) c.is_player = 0;
    game.computer_only_play = true;
    for (int i = 0; i < COUNTRY_COUNT; ++i) game.turn_order[i] = static_cast<int16_t>(i);
    game_srand(11);
    open_keys("");
    for (int m = 0; m < 3; ++m) play_month();
    const World then = world;
    auto play_on = [] {
        for (int m = 0; m < 24; ++m) play_month();
        return game;
    };
    const GameState first = play_on();
    world = then;
    const GameState second = play_on();
    game.computer_only_play = false;
    EXPECT_EQ(std::memcmp(first.countries, second.countries, sizeof first.countries), 0);
    EXPECT_EQ(std::memcmp(first.bushos, second.bushos, sizeof first.bushos), 0);
    EXPECT_EQ(std::memcmp(first.turn_order, second.turn_order, sizeof first.turn_order), 0);
    EXPECT_EQ(first.rand_next, second.rand_next);
    EXPECT_EQ(first.year * 12 + first.month, second.year * 12 + second.month);
    EXPECT_NE(std::memcmp(first.countries, then.game.countries, sizeof first.countries), 0)
        << "two years of play change the land";
}

}  // namespace
