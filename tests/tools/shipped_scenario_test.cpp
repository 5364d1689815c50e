// The shipped scenario as the game reads it: accepted by its own checks, one clan for each
// daimyo, and the six held countries in the clans that hold them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/game_state.h"
#include "game/scenario_file.h"

namespace {

const std::string shipped_ini = std::string(DATA_BUILT_DIR) + "/REDIZ.INI";

TEST(ShippedScenario, PassesTheGamesOwnChecks) {
    static Country cs[COUNTRY_COUNT];
    static Busho bs[BUSHO_SLOTS];
    ASSERT_EQ(read_tables(shipped_ini.c_str(), cs, bs), 1);
    char msg[200] = "";
    EXPECT_EQ(check_tables(cs, bs, msg, sizeof msg), 1) << msg;
}

// The scenario's countries are the built-in table's map (names, neighbours, entry sides, rule)
// with figures of their own: the built-in table is what the editor starts from without a
// file, and stays as it was.
TEST(ShippedScenario, CountriesAreTheBuiltInTablesMapWithFiguresOfTheirOwn) {
    static Country cs[COUNTRY_COUNT];
    static Busho bs[BUSHO_SLOTS];
    ASSERT_EQ(read_tables(shipped_ini.c_str(), cs, bs), 1);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        SCOPED_TRACE("country " + std::to_string(c + 1));
        const Country& b = builtin_countries[c];
        EXPECT_EQ(std::memcmp(cs[c].name, b.name, sizeof b.name), 0);
        EXPECT_EQ(std::memcmp(cs[c].neighbors, b.neighbors, sizeof b.neighbors), 0);
        EXPECT_EQ(std::memcmp(cs[c].entry_sides, b.entry_sides, sizeof b.entry_sides), 0);
        EXPECT_EQ(std::memcmp(cs[c].reserved, b.reserved, sizeof b.reserved), 0);
        EXPECT_EQ(cs[c].control, b.control);
        EXPECT_EQ(cs[c].is_player, b.is_player);
    }
}

TEST(ShippedScenario, EveryCountryIsRuledByADaimyoOfItsClan) {
    ASSERT_EQ(read_scenario(shipped_ini.c_str()), 1) << scenario_error();
    // Shown numbers of the held countries and of the countries holding them.
    const int held[6][2] = {{5, 9}, {4, 2}, {7, 8}, {27, 20}, {26, 24}, {30, 24}};
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        SCOPED_TRACE("country " + std::to_string(c + 1));
        int r = countries[c].ruler;
        ASSERT_GE(r, 0);
        ASSERT_LT(r, BUSHO_MAX);
        EXPECT_EQ(bushos[r].rank, RANK_DAIMYO);
        int home = c;
        for (const auto& h : held)
            if (h[0] == c + 1) home = h[1] - 1;
        EXPECT_EQ(bushos[r].country, home) << "the ruler stands in country " << bushos[r].country + 1;
        // The clan's name is the ruler's family name, cut at the first blank.
        EXPECT_NE(std::strchr(busho_name(r).s, ' '), nullptr);
    }
}

}  // namespace
