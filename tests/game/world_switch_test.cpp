// Several games in one process: each is a World, and switching games is copying one World out
// and another in. Whatever a game keeps outside its World would leak into the other here.
#include <gtest/gtest.h>

#include <cstring>

#include "game/monthly_cycle.h"
#include "tables/world.h"
#include "tests/support/strategic_world.h"

namespace {

// A computer-only game of the small world, with its own seed and temper.
World fresh_game(unsigned seed, int16_t temper) {
    reset_world();
    for (Country& c : game.countries) c.is_player = 0;
    game.computer_only_play = true;
    game.ai_temper = temper;
    for (int i = 0; i < COUNTRY_COUNT; ++i) game.turn_order[i] = static_cast<int16_t>(i);
    game_srand(seed);
    return world;
}

void expect_same_game(const GameState& a, const GameState& b, const char* which) {
    EXPECT_EQ(std::memcmp(a.countries, b.countries, sizeof a.countries), 0) << which;
    EXPECT_EQ(std::memcmp(a.bushos, b.bushos, sizeof a.bushos), 0) << which;
    EXPECT_EQ(std::memcmp(a.turn_order, b.turn_order, sizeof a.turn_order), 0) << which;
    EXPECT_EQ(a.rand_next, b.rand_next) << which;
    EXPECT_EQ(a.year * 12 + a.month, b.year * 12 + b.month) << which;
}

TEST(WorldSwitch, TwoGamesPlayedInTurnEndAsEachAlone) {
    constexpr int MONTHS = 36;
    open_keys("");
    const World start_a = fresh_game(11, 0);
    const World start_b = fresh_game(23, 1);

    world = start_a;
    for (int m = 0; m < MONTHS && !game_ended(); ++m) play_month();
    const GameState alone_a = game;
    world = start_b;
    for (int m = 0; m < MONTHS && !game_ended(); ++m) play_month();
    const GameState alone_b = game;
    ASSERT_NE(std::memcmp(alone_a.countries, alone_b.countries, sizeof alone_a.countries), 0)
        << "the two games must differ for the test to tell them apart";
    ASSERT_NE(std::memcmp(alone_a.countries, start_a.game.countries, sizeof alone_a.countries), 0)
        << "three years of play change the land";

    World a = start_a, b = start_b;
    for (int m = 0; m < MONTHS; ++m) {
        world = a;
        if (!game_ended()) play_month();
        a = world;
        world = b;
        if (!game_ended()) play_month();
        b = world;
    }
    expect_same_game(a.game, alone_a, "the first game");
    expect_same_game(b.game, alone_b, "the second game");
    world = World{};
}

}  // namespace
