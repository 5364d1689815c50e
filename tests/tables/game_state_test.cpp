// The four queries on the tables that the commands, the computer and the wars share.
#include <gtest/gtest.h>

#include <cstring>

#include "tables/game_state.h"
#include "tables/world.h"
#include "tests/support/foundation_fixture.h"

namespace {

void set_lists(int c, const char* neighbors, const char* sides) {
    std::memset(game.countries[c].neighbors, 0, sizeof game.countries[c].neighbors);
    std::memset(game.countries[c].entry_sides, 0, sizeof game.countries[c].entry_sides);
    std::memcpy(game.countries[c].neighbors, neighbors, std::strlen(neighbors));
    std::memcpy(game.countries[c].entry_sides, sides, std::strlen(sides));
}

TEST(IsAdjacent, RecordsTheLetterOfThePairFoundAndKeepsItOnAMiss) {
    make_sound_tables(game.countries, game.bushos);
    set_lists(0, "02031105", "WNES");  // countries 2, 3, 11, 5
    set_lists(1, "", "");
    set_lists(2, "03", "S");           // country 3 lists itself
    struct Case {
        int from, to;
        int16_t found;
        char side;  // entry_side afterwards ('?' = as before the call)
    } cases[] = {
        {0, 1, 1, 'W'}, {0, 2, 1, 'N'}, {0, 10, 1, 'E'}, {0, 4, 1, 'S'},
        {0, 3, 0, '?'},  // 4 is not listed
        {0, 0, 0, '?'},  // nor is the country itself
        {1, 0, 0, '?'},  // an empty list is adjacent to nothing
        {2, 2, 1, 'S'},
        {3, 0, 1, 'W'},  // the built-in list of 4 starts with 1, entered from the west
    };
    for (const Case& c : cases) {
        game.entry_side = '?';
        EXPECT_EQ(is_adjacent(c.from, c.to), c.found) << c.from << "->" << c.to;
        EXPECT_EQ(game.entry_side, c.side) << c.from << "->" << c.to;
    }
}

TEST(IsAdjacent, AListFillingTheWholeFieldEndsAtItsLastPair) {
    make_sound_tables(game.countries, game.bushos);
    // Ten pairs and no terminating NUL; the tenth pair's letter is the last of entry_sides.
    std::memcpy(game.countries[0].neighbors, "02030405060708091011", 20);
    std::memcpy(game.countries[0].entry_sides, "WWWWWWWWWE", 10);
    game.entry_side = 0;
    EXPECT_EQ(is_adjacent(0, 10), 1);
    EXPECT_EQ(game.entry_side, 'E');
    EXPECT_EQ(is_adjacent(0, 11), 0);
}

TEST(CastleLord, ALordGoesBeforeTheDaimyoAndNobodyGivesMinusOne) {
    make_sound_tables(game.countries, game.bushos);
    // Slot 3 is the daimyo of country 3 (make_sound_tables); a lord at a higher slot wins.
    game.bushos[40].country = 3;
    game.bushos[40].rank = RANK_LORD;
    game.bushos[41].country = 3;
    game.bushos[41].rank = RANK_LORD;
    game.bushos[42].country = 3;
    game.bushos[42].rank = RANK_GENERAL;
    EXPECT_EQ(find_castle_lord(3), 40);
    EXPECT_EQ(find_castle_lord(4), 4);  // only the daimyo
    game.bushos[5].country = 50;            // a daimyo driven out of his clan
    EXPECT_EQ(find_castle_lord(5), -1);
    // Slot 200 never counts, whatever it holds.
    game.bushos[5].country = 6;
    game.bushos[5].rank = RANK_GENERAL;
    game.bushos[6].rank = RANK_GENERAL;
    game.bushos[200].country = 6;
    game.bushos[200].rank = RANK_LORD;
    EXPECT_EQ(find_castle_lord(6), -1);
}

TEST(CountAndSoldiers, OnlySlotsBelow200InTheCountry) {
    make_sound_tables(game.countries, game.bushos);
    for (int i = 0; i < BUSHO_SLOTS; ++i) game.bushos[i].soldiers = 0;
    game.bushos[7].soldiers = 30;   // the daimyo of country 7
    game.bushos[50].country = 7;
    game.bushos[50].soldiers = 12;
    game.bushos[51].country = 50;   // exiled: belongs to no country
    game.bushos[51].soldiers = 99;
    game.bushos[52].country = -1;
    game.bushos[52].soldiers = 99;
    game.bushos[200].country = 7;
    game.bushos[200].soldiers = 99;
    EXPECT_EQ(count_busho(7), 2);
    EXPECT_EQ(total_soldiers(7), 42);
}

TEST(CountAndSoldiers, TheSoldiersSumIsSixteenBits) {
    make_sound_tables(game.countries, game.bushos);
    for (int i = 100; i < 110; ++i) {
        game.bushos[i].country = 9;
        game.bushos[i].soldiers = 4000;
    }
    game.bushos[9].soldiers = 0;
    EXPECT_EQ(total_soldiers(9), static_cast<int16_t>(40000));
}

}  // namespace
