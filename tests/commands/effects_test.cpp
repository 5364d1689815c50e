// The effect operations and the amounts the commands offer, from the game's own figures.
#include <gtest/gtest.h>

#include "commands/effects.h"
#include "commands/trade_limits.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "tests/support/strategic_world.h"

namespace {

// Runs the order operations and the trade limits and compares the outcome with fixed figures. Each
// operation test rebuilds the world, adds one general, writes starting figures straight into the
// shared game tables, calls the operation with that general, and reads country and general back
// from the same tables. The limit test needs no world: it passes plain numbers and checks the
// returned maximum.
TEST(EffectOperations, DevelopmentAndAlmsFollowTheSquareRootRule) {
    struct Case {
        const char* what;
        int op;  // 0 town, 1 land, 2 alms
        int amount, politics, charisma;
        // Alms rows leave both figure columns at 0 and neither is compared; their result shows in
        // loyalty, as in 100 to 110.
        int gold, figure, loyalty;                       // before
        int gold_after, figure_after, loyalty_after;     // the figure is town, kokudaka or loyalty
    } cases[] = {
        {"town, amount 1 at politics 50", 0, 1, 50, 50, 100, 100, 100, 99, 105, 97},
        {"town capped at 999, loyalty not below 0", 0, 999, 100, 50, 999, 800, 50, 0, 999, 0},
        {"land like town", 1, 1, 50, 50, 100, 100, 100, 99, 105, 97},
        {"alms, amount 10 at charisma 30", 2, 10, 50, 30, 100, 0, 100, 90, 0, 110},
        {"alms capped at 999", 2, 999, 50, 100, 999, 0, 990, 0, 0, 999},
    };
    for (const Case& c : cases) {
        reset_world();
        int b = add_busho(0, RANK_GENERAL, 10, 60, c.politics, c.charisma);
        Country& k = game.countries[0];
        k.gold = static_cast<int16_t>(c.gold);
        k.loyalty = static_cast<int16_t>(c.loyalty);
        // Both figures start equal, so the one the order must leave alone can be checked against
        // the same c.figure.
        k.town = k.kokudaka = static_cast<int16_t>(c.figure);
        if (c.op == 0) build_town(c.amount, b);
        else if (c.op == 1) reclaim_land(c.amount, b);
        else give_alms(c.amount, b);
        EXPECT_EQ(k.gold, c.gold_after) << c.what;
        EXPECT_EQ(game.bushos[b].action, 0) << c.what;  // exactly 60 points are enough and all spent
        if (c.op == 0) {
            EXPECT_EQ(k.town, c.figure_after) << c.what;
            EXPECT_EQ(k.kokudaka, c.figure) << c.what;
        } else if (c.op == 1) {
            EXPECT_EQ(k.kokudaka, c.figure_after) << c.what;
            EXPECT_EQ(k.town, c.figure) << c.what;
        }
        EXPECT_EQ(k.loyalty, c.loyalty_after) << c.what;
    }
}

// The fraction is dropped from the price, not from the balance: 2.1 gold costs 2, so 998 becomes
// 996, where cutting 995.9 would give 995. Later steps build on the figures earlier ones leave.
TEST(EffectOperations, TradeAndConscriptionTruncateTheirPrices) {
    reset_world();
    int b = add_busho(0, RANK_GENERAL, 40, 300);
    Country& k = game.countries[0];
    k.gold = 900;
    k.rice = 200;
    game.rice_rate = 0.7;
    sell_rice(141, b);  // 98.7 gold
    EXPECT_EQ(k.gold, 998);
    EXPECT_EQ(k.rice, 59);
    EXPECT_EQ(game.bushos[b].action, 250);
    buy_rice(3, b);  // 2.1 gold
    EXPECT_EQ(k.gold, 996);
    EXPECT_EQ(k.rice, 62);
    EXPECT_EQ(game.bushos[b].action, 200);
    k.gold = 300;
    game.soldier_rate = 2.5;
    // 60 soldiers at 2.5 cost 150 gold, join the 40 he leads and take 80 action points.
    conscript(60, b);
    EXPECT_EQ(k.gold, 150);
    EXPECT_EQ(game.bushos[b].soldiers, 100);
    EXPECT_EQ(game.bushos[b].action, 120);
    game.soldier_rate = 1.7;
    conscript(7, b);  // 11.9 gold; conscription itself does not cap soldiers
    EXPECT_EQ(k.gold, 139);
    EXPECT_EQ(game.bushos[b].soldiers, 107);
}

TEST(EffectOperations, TrainingGainsTwentyToTwentyNineUpTo999) {
    reset_world();
    int b = add_busho(0, RANK_GENERAL, 10, 10000);
    // The fixed seed makes the random gains repeat from run to run.
    game_srand(7);
    for (int i = 0; i < 40; ++i) {
        int before = game.bushos[b].training;
        train_busho(b);
        int gain = game.bushos[b].training - before;
        EXPECT_GE(gain, 20);
        EXPECT_LE(gain, 29);
    }
    // Even the smallest gain, 20, would pass 999 from here, so the cap applies whatever is drawn.
    game.bushos[b].training = 995;
    train_busho(b);
    EXPECT_EQ(game.bushos[b].training, 999);
}

TEST(TradeLimits, MaximaKeepGoldAndRiceAt999) {
    struct Case {
        const char* what;
        int kind;  // 0 sell, 1 buy, 2 carry
        // Gold and rice for a trade; for carrying, the load and what the receiving store already
        // holds.
        int a, b;
        double rate;
        int max;
    } cases[] = {
        {"selling cut by the gold", 0, 900, 200, 0.7, 141},
        {"selling all the rice", 0, 100, 50, 1.5, 50},
        {"selling with gold at 999", 0, 999, 50, 1.0, 0},
        {"buying cut by the rice", 1, 150, 990, 0.5, 9},
        {"buying what the gold pays", 1, 150, 100, 0.7, 214},
        {"carrying to a full store", 2, 300, 950, 0, 49},
        {"carrying all", 2, 300, 600, 0, 300},
    };
    for (const Case& c : cases) {
        // In the first row 99 gold of room at 0.7 gives 141.4, cut to 141.
        int got = c.kind == 0 ? sell_max(c.a, c.b, c.rate) : c.kind == 1 ? buy_max(c.a, c.b, c.rate) : carry_max(c.a, c.b);
        EXPECT_EQ(got, c.max) << c.what;
    }
}

}  // namespace
