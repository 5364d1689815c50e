// The shipped scenarios as the game reads them: accepted by its own checks, one clan for each
// daimyo, the six held countries in the clans that hold them, and the later scenarios' clans
// and years as they were meant.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tables/world.h"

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

// Every shipped scenario as the game reads it: its year, and for every country the seat
// (shown number) of the daimyo who rules it once the game has applied its own ties.
struct ShippedFile {
    const char* path;  // under the built data folder
    int stored_year;   // the first country's first reserved word
    int seats[COUNTRY_COUNT];
};

#define REDIZ_TIED_1560 {1, 2, 3, 2, 9, 6, 8, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, \
                         21, 22, 23, 24, 25, 24, 20, 28, 29, 24}
const ShippedFile shipped_files[] = {
    {"REDIZ.INI", 0, REDIZ_TIED_1560},
    {"en/REDIZ.INI", 0, REDIZ_TIED_1560},
    {"scenarios/classic/REDIZ.INI", 0, REDIZ_TIED_1560},
    // 1570: 徳川 holds 遠江駿河 from 三河, 織田 rules from 美濃 and holds 尾張, the 三好 of 摂津 hold
    // 阿波讃岐 (and the game's own ties).
    {"scenarios/1570/REDIZ.INI", 1570,
     {1, 2, 3, 2, 9, 6, 8, 8, 9, 11, 11, 12, 13, 14, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 24, 20, 28, 29, 24}},
    // 1582: 徳川 rules from 遠江 and holds 三河, 織田 rules from 近江 over 越中 to 播磨 and, through
    // 摂津, 阿波讃岐; 毛利 holds 出雲 besides its ties.
    {"scenarios/1582/REDIZ.INI", 1582,
     {1, 2, 3, 2, 9, 6, 8, 8, 9, 10, 10, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 23, 24, 24, 24, 19, 28, 29, 24}},
    {"en/scenarios/1582/REDIZ.INI", 1582,
     {1, 2, 3, 2, 9, 6, 8, 8, 9, 10, 10, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 23, 24, 24, 24, 19, 28, 29, 24}},
};

TEST(ShippedScenario, EveryScenarioGivesItsYearAndItsClansAsIntended) {
    for (const ShippedFile& f : shipped_files) {
        SCOPED_TRACE(f.path);
        const std::string path = std::string(DATA_BUILT_DIR) + "/" + f.path;
        ASSERT_EQ(read_scenario(path.c_str()), 1) << scenario_error();
        EXPECT_EQ(game.countries[0].reserved[0], f.stored_year);
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            SCOPED_TRACE("country " + std::to_string(c + 1));
            int r = game.countries[c].ruler;
            ASSERT_GE(r, 0);
            ASSERT_LT(r, BUSHO_MAX);
            EXPECT_EQ(game.bushos[r].rank, RANK_DAIMYO);
            EXPECT_EQ(game.bushos[r].country + 1, f.seats[c]);
            int lord = find_castle_lord(c);
            ASSERT_GE(lord, 0);
            EXPECT_EQ(game.bushos[lord].rank, f.seats[c] == c + 1 ? RANK_DAIMYO : RANK_LORD);
        }
    }
}

// The classic scenario is the built-in country table itself, record for record.
TEST(ShippedScenario, ClassicCountriesAreTheBuiltInTable) {
    static Country cs[COUNTRY_COUNT];
    static Busho bs[BUSHO_SLOTS];
    const std::string path = std::string(DATA_BUILT_DIR) + "/scenarios/classic/REDIZ.INI";
    ASSERT_EQ(read_tables(path.c_str(), cs, bs), 1);
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        EXPECT_EQ(std::memcmp(&cs[c], &builtin_countries[c], sizeof cs[c]), 0) << "country " << c + 1;
}

TEST(ShippedScenario, EveryCountryIsRuledByADaimyoOfItsClan) {
    ASSERT_EQ(read_scenario(shipped_ini.c_str()), 1) << scenario_error();
    // Shown numbers of the held countries and of the countries holding them.
    const int held[6][2] = {{5, 9}, {4, 2}, {7, 8}, {27, 20}, {26, 24}, {30, 24}};
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        SCOPED_TRACE("country " + std::to_string(c + 1));
        int r = game.countries[c].ruler;
        ASSERT_GE(r, 0);
        ASSERT_LT(r, BUSHO_MAX);
        EXPECT_EQ(game.bushos[r].rank, RANK_DAIMYO);
        int home = c;
        for (const auto& h : held)
            if (h[0] == c + 1) home = h[1] - 1;
        EXPECT_EQ(game.bushos[r].country, home)
                << "the ruler stands in country " << game.bushos[r].country + 1;
        // The clan's name is the ruler's family name, cut at the first blank.
        EXPECT_NE(std::strchr(busho_name(r).s, ' '), nullptr);
    }
}

}  // namespace
