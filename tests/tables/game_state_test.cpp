// The four queries on the tables that the commands, the computer and the wars share.
#include <gtest/gtest.h>

#include <cstring>

#include "tables/game_state.h"
#include "tests/support/foundation_fixture.h"

namespace {

void set_lists(int c, const char* neighbors, const char* sides) {
    std::memset(countries[c].neighbors, 0, sizeof countries[c].neighbors);
    std::memset(countries[c].entry_sides, 0, sizeof countries[c].entry_sides);
    std::memcpy(countries[c].neighbors, neighbors, std::strlen(neighbors));
    std::memcpy(countries[c].entry_sides, sides, std::strlen(sides));
}

TEST(IsAdjacent, RecordsTheLetterOfThePairFoundAndKeepsItOnAMiss) {
    make_sound_tables(countries, bushos);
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
        entry_side = '?';
        EXPECT_EQ(is_adjacent(c.from, c.to), c.found) << c.from << "->" << c.to;
        EXPECT_EQ(entry_side, c.side) << c.from << "->" << c.to;
    }
}

TEST(IsAdjacent, AListFillingTheWholeFieldEndsAtItsLastPair) {
    make_sound_tables(countries, bushos);
    // Ten pairs and no terminating NUL; the tenth pair's letter is the last of entry_sides.
    std::memcpy(countries[0].neighbors, "02030405060708091011", 20);
    std::memcpy(countries[0].entry_sides, "WWWWWWWWWE", 10);
    entry_side = 0;
    EXPECT_EQ(is_adjacent(0, 10), 1);
    EXPECT_EQ(entry_side, 'E');
    EXPECT_EQ(is_adjacent(0, 11), 0);
}

TEST(CastleLord, ALordGoesBeforeTheDaimyoAndNobodyGivesMinusOne) {
    make_sound_tables(countries, bushos);
    // Slot 3 is the daimyo of country 3 (make_sound_tables); a lord at a higher slot wins.
    bushos[40].country = 3;
    bushos[40].rank = RANK_LORD;
    bushos[41].country = 3;
    bushos[41].rank = RANK_LORD;
    bushos[42].country = 3;
    bushos[42].rank = RANK_GENERAL;
    EXPECT_EQ(find_castle_lord(3), 40);
    EXPECT_EQ(find_castle_lord(4), 4);  // only the daimyo
    bushos[5].country = 50;            // a daimyo driven out of his clan
    EXPECT_EQ(find_castle_lord(5), -1);
    // Slot 200 never counts, whatever it holds.
    bushos[5].country = 6;
    bushos[5].rank = RANK_GENERAL;
    bushos[6].rank = RANK_GENERAL;
    bushos[200].country = 6;
    bushos[200].rank = RANK_LORD;
    EXPECT_EQ(find_castle_lord(6), -1);
}

TEST(CountAndSoldiers, OnlySlotsBelow200InTheCountry) {
    make_sound_tables(countries, bushos);
    for (int i = 0; i < BUSHO_SLOTS; ++i) bushos[i].soldiers = 0;
    bushos[7].soldiers = 30;   // the daimyo of country 7
    bushos[50].country = 7;
    bushos[50].soldiers = 12;
    bushos[51].country = 50;   // exiled: belongs to no country
    bushos[51].soldiers = 99;
    bushos[52].country = -1;
    bushos[52].soldiers = 99;
    bushos[200].country = 7;
    bushos[200].soldiers = 99;
    EXPECT_EQ(count_busho(7), 2);
    EXPECT_EQ(total_soldiers(7), 42);
}

TEST(CountAndSoldiers, TheSoldiersSumIsSixteenBits) {
    make_sound_tables(countries, bushos);
    for (int i = 100; i < 110; ++i) {
        bushos[i].country = 9;
        bushos[i].soldiers = 4000;
    }
    bushos[9].soldiers = 0;
    EXPECT_EQ(total_soldiers(9), static_cast<int16_t>(40000));
}

}  // namespace
