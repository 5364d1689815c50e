// The status panel at its positions and the BUSHO picker's keys, pages, marks and results.
#include <gtest/gtest.h>

#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "tests/support/strategic_world.h"

namespace {

// Drives the status panel and the BUSHO picker with scripted keys and reads the result back from
// the text screen. Each test rebuilds the world, changes the game tables, queues its keys with
// open_keys, and only then calls the screen function, which draws from those tables. The checks
// compare screen cells by column, row and width, and for the picker also its return value, the
// picked general and the marks it leaves behind.
TEST(StatusPanel, FiguresLordAndTerritoryGridStandWhereTheyBelong) {
    reset_world();
    Country& k = game.countries[3];
    k.gold = 12;
    k.rice = 345;
    k.town = 6;
    k.kokudaka = 78;
    k.loyalty = 999;
    // Two more countries under ruler 3 must show in the grid as 11 and 30, since the numbers shown
    // are the index plus one.
    game.countries[10].ruler = 3;
    game.countries[29].ruler = 3;
    add_busho(3, RANK_GENERAL, 70, 10);
    open_keys("");
    show_country_status(3);
    EXPECT_EQ(text_at(42, 0, 16), u8" 4国[上野      ]");
    EXPECT_EQ(text_at(60, 0, 8), u8"(直轄国)");
    EXPECT_EQ(text_at(70, 0, 6), u8"*本国*");
    EXPECT_EQ(text_at(42, 1, 18), u8"氏04 殿         領");
    EXPECT_EQ(text_at(42, 2, 12), u8"城主 氏04 殿");
    const char* figures[] = {u8"　金　：  12", u8"　米　： 345", u8"町繁栄：   6", u8"石　高：  78",
                             u8"民忠誠： 999", u8"兵　力： 100", u8"武将数：   2"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(text_at(42, 3 + i, 12), figures[i]) << i;
    // The grid has six cells a row from column 62, three columns each, but its first row starts
    // two cells in. So row 4 holds 1 to 4, row 5 holds 5 to 10, row 6 starts at 11, and row 9
    // holds 29 and 30.
    EXPECT_EQ(text_at(60, 4, 19), u8"領土：  -- -- --  4");
    EXPECT_EQ(text_at(62, 5, 17), u8"-- -- -- -- -- --");
    EXPECT_EQ(text_at(62, 6, 5), u8"11 --");
    EXPECT_EQ(text_at(62, 9, 5), u8"-- 30");

    // Delegated, held by a castle lord of another clan: no home mark.
    add_busho(10, RANK_LORD, 5, 5, 50, 50, "城将");
    game.countries[10].control = 2;
    show_country_status(10);
    EXPECT_EQ(text_at(60, 0, 8), u8"(委任地)");
    // The previous panel left the home mark in these six cells, so the new one must blank them.
    EXPECT_EQ(text_at(70, 0, 6), u8"　　　");
    EXPECT_EQ(text_at(42, 2, 9), u8"城主 城将");
}

TEST(StatusPanel, ACountryWithoutGenerals) {
    reset_world();
    // He is the country's only general, so sending him away empties it.
    game.bushos[7].country = 50;
    open_keys("");
    show_country_status(7);
    EXPECT_EQ(text_at(42, 2, 9), u8"城主 なし");
    EXPECT_EQ(text_at(42, 8, 12), u8"兵　力：   0");
    EXPECT_EQ(text_at(42, 9, 12), u8"武将数：   0");
}

class Picker : public ::testing::Test {
  protected:
    // Maps a position in the picker's list to the general's index in game.bushos; fill must not be
    // asked for more than 40.
    int slots[40];
    // The daimyo of country 4 (slot 3) and n - 1 generals, all with 50 action points.
    void fill(int n) {
        reset_world();
        game.bushos[3].action = 50;
        slots[0] = 3;
        for (int i = 1; i < n; ++i) slots[i] = add_busho(3, RANK_GENERAL, i, 50);
    }
};

TEST_F(Picker, SingleSelectionByPageAndRow) {
    struct Case {
        const char* what;
        int entries;
        const char* keys;
        // Index into slots, counted through pages of 20 rows: page two, top row is 20. With 25
        // entries, right lands on row 4 of the second page, up goes to 3, and left keeps 3.
        int position;
    } cases[] = {
        {"the first entry", 3, "<space>", 0},
        {"down stops on the last entry", 3, "<down><down><down><down><space>", 2},
        {"up stops on the top row", 3, "<up><down><up><up><space>", 0},
        {"right on a single page does nothing", 20, "<right><down><space>", 1},
        {"right to a page of one entry lands on it", 21, "<right><space>", 20},
        {"right lands on the last filled row; left keeps the row", 25, "<right><up><left><space>", 3},
        {"no wrap from the bottom row", 25, "<down><down><down><down><down><down><down><down><down><down>"
                                          "<down><down><down><down><down><down><down><down><down><down><down><space>", 19},
        {"other keys do nothing", 3, "x1<down><space>", 1},
    };
    for (const Case& c : cases) {
        fill(c.entries);
        open_keys(c.keys);
        EXPECT_EQ(select_busho("誰に命じますか", 3, 10, 0), 1) << c.what;
        EXPECT_EQ(picked_busho(), slots[c.position]) << c.what;
    }
}

TEST_F(Picker, PageShowsHeadingEntriesAndTheRequiredAction) {
    fill(2);
    // Differs from the other figures, so a swapped column would show.
    game.bushos[3].soldiers = 7;
    open_keys("<esc>");
    EXPECT_EQ(select_busho("誰に命じますか", 3, 10, 0), -1);
    EXPECT_EQ(row(3), u8"誰に命じますか(必要行動10)");
    EXPECT_EQ(text_at(2, 4, 37), u8"　名　前　　　　  行動 政治 戦闘 兵士");
    EXPECT_EQ(row(5), u8"   氏04 殿            50   50   50    7");
    EXPECT_EQ(row(6), u8"   将100              50   50   50    1");
}

TEST_F(Picker, MultipleSelectionEnterNeedsAMarkAndEscKeepsTheMarks) {
    fill(4);
    // Enter with nothing marked is ignored. Space toggles without moving the cursor, so the third
    // entry is marked and unmarked, and the first and fourth remain.
    open_keys("<enter><space><down><down><space><space><down><space><enter>");
    EXPECT_EQ(select_busho("誰を移動させますか", 3, 30, 1), 2);
    // An unmarked entry holds -1, not 0, so a mark must be tested by its value and not as true or
    // false.
    EXPECT_EQ(picker.marks[0], 1);
    EXPECT_EQ(picker.marks[1], -1);
    EXPECT_EQ(picker.marks[2], -1);  // marked and unmarked again
    EXPECT_EQ(picker.marks[3], 1);
    fill(4);
    open_keys("<space><down><space><esc>");
    // ESC returns -1 even with two marks set, so the marks alone do not tell that the choice was
    // confirmed.
    EXPECT_EQ(select_busho("誰を移動させますか", 3, 30, 1), -1);
    EXPECT_EQ(picker.marks[0], 1);
    EXPECT_EQ(picker.marks[1], 1);
    EXPECT_EQ(text_at(1, 5, 1), " ");  // the live marks are wiped on leaving
}

TEST_F(Picker, NobodyQualifiesOrAnEmptyListWithoutAMinimum) {
    fill(2);
    open_keys("");
    // Both have 50 points, one short of the minimum, so it returns -2 without needing a key.
    EXPECT_EQ(select_busho("誰に命じますか", 3, 51, 0), -2);
    EXPECT_EQ(row(5), u8"実行できる者がいません");
    // With minimum 0 a negative action still leaves a general out; Space on an empty page
    // does nothing and only ESC leaves.
    fill(1);
    game.bushos[3].action = -5;
    open_keys("<space><enter><esc>");
    EXPECT_EQ(select_busho("誰を見ますか", 3, 0, 0), -1);
    EXPECT_EQ(picked_busho(), -1);
}

}  // namespace
