// The battlefield on the plane and the battle header on the text screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/battle_display.h"
#include "tests/battle/battle_world.h"
#include "tests/support/run_program.h"
#include "frame/plane.h"
#include "tables/scenario_file.h"
#include "text/text.h"

namespace {

// A 16 x 16 picture whose rows are all lit or all dark, by a mask bit per row.
void make_picture(int16_t* buffer, unsigned lit_rows) {
    std::memset(buffer, 0, sizeof(int16_t) * PICTURE_WORDS);
    int16_t* p = buffer;
    for (int row = 0; row < 16; ++row) {
        int16_t bits = (lit_rows >> row) & 1 ? 0xFF : 0;
        *p++ = 16;
        *p++ = bits;
        *p++ = bits;
    }
    *p = 0;
}

// How many pixels of row r of square (x, y) are lit.
int lit_in_row(int x, int y, int r) {
    int n = 0;
    for (int i = 0; i < SQUARE; ++i) n += test_pixel(FIELD_LEFT + SQUARE * x + i, FIELD_TOP + SQUARE * y + r);
    return n;
}

// Terrain shows only its top row lit; every unit picture is dark, so what a square shows
// tells terrain, unit and commander's bar apart.
struct Armies {
    int a0, a1, d0, d1, d2;
};

Armies two_armies() {
    reset_world();
    open_keys("");
    clear_plane();
    for (auto& pic : terrain_pics) make_picture(pic, 1u);
    for (auto& side : unit_pics)
        for (auto& pic : side) make_picture(pic, 0u);
    Armies a;
    a.a0 = add_general(0, RANK_GENERAL, UNIT_CAVALRY, 40);
    a.a1 = add_general(0, RANK_GENERAL, UNIT_FOOT, 30);
    a.d0 = add_general(1, RANK_LORD, UNIT_GUN, 50);
    a.d1 = add_general(1, RANK_GENERAL, UNIT_FOOT, 0);  // fallen before the drawing
    a.d2 = add_general(1, RANK_GENERAL, UNIT_FOOT, 25);
    set_side(0, 0, 100, {a.a0, a.a1});
    set_side(1, 1, 100, {a.d0, a.d1, a.d2});
    put_unit(0, 0, 0, 0);
    put_unit(0, 1, 1, 0);
    put_unit(1, 0, 12, 4);
    put_unit(1, 1, 11, 4);
    put_unit(1, 2, 13, 4);
    battle.battle_grid[0][12][4] = TERRAIN_KEEP;
    return a;
}

TEST(DrawBattlefield, UnitsOverTerrainWithTheBarOnBothCommandersOnly) {
    two_armies();
    draw_battlefield();
    struct {
        const char* what;
        int x, y;
        bool unit, bar;
    } squares[] = {
        {"attacker's commander", 0, 0, true, true},
        {"attacker's other unit", 1, 0, true, false},
        {"defender's commander on the keep", 12, 4, true, true},
        {"a fallen defender is not drawn", 11, 4, false, false},
        {"defender's other unit", 13, 4, true, false},
        {"an empty square", 5, 5, false, false},
    };
    for (auto& s : squares) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(lit_in_row(s.x, s.y, 0), s.unit ? 0 : SQUARE);
        for (int r = 10; r <= 12; ++r) EXPECT_EQ(lit_in_row(s.x, s.y, r), s.bar ? SQUARE : 0) << "row " << r;
        EXPECT_EQ(lit_in_row(s.x, s.y, 13), 0) << "the bar is three rows high";
    }
    // The frame lies one pixel outside the squares on all four sides, where no square
    // overwrites it.
    for (int x : {375, 500, 632}) {
        EXPECT_EQ(test_pixel(x, 57), 1);
        EXPECT_EQ(test_pixel(x, 186), 1);
    }
    for (int y : {57, 120, 186}) {
        EXPECT_EQ(test_pixel(375, y), 1);
        EXPECT_EQ(test_pixel(632, y), 1);
    }
}

TEST(DrawBattlefield, TheFallenCommanderOnTheKeepGivesWayToTheKeep) {
    Armies a = two_armies();
    draw_battlefield();
    game.bushos[a.d0].soldiers = 0;
    draw_terrain_cell(12, 4);
    EXPECT_EQ(lit_in_row(12, 4, 0), SQUARE);
    EXPECT_EQ(lit_in_row(12, 4, 11), 0);
}

TEST(DrawBattleHeader, TheBattlefieldDayTimeAndBothArmiesTotals) {
    struct {
        int defender_country, day, time;
        bool attacker_all_fallen;
        const char* row0;
        const char* totals;
    } cases[] = {
        {1, 3, 1, false, u8" 2国（国02） 3日 昼", u8"兵   70             兵   75"},
        {29, 30, 2, true, u8"30国（国30）30日 夜", u8"兵    0             兵   75"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row0);
        Armies a = two_armies();
        battle.war_sides[1].country = static_cast<int16_t>(c.defender_country);
        battle.battle_day = static_cast<int16_t>(c.day);
        battle.time_of_day = static_cast<int16_t>(c.time);
        if (c.attacker_all_fallen) game.bushos[a.a0].soldiers = game.bushos[a.a1].soldiers = 0;
        draw_battle_header();
        std::string rows = screen_row_range(screen_text(), 0, 2);
        std::string expect = std::string(42, ' ') + c.row0 + "\n" + std::string(42, ' ') +
                             u8"-- 攻め軍 --        -- 守り軍 --\n" + std::string(42, ' ') + c.totals + "\n";
        // The text screen's rows carry trailing blanks; compare what was written.
        std::string got;
        size_t start = 0;
        while (start < rows.size()) {
            size_t end = rows.find('\n', start);
            std::string line = rows.substr(start, end - start);
            line.erase(line.find_last_not_of(' ') + 1);
            got += line + "\n";
            start = end + 1;
        }
        EXPECT_EQ(got, expect);
    }
}

// The longest names of the shipped scenario in each language, every general's family name
// (the battle calls a clan by its ruler's) and every country's: each army's name stays whole
// in its own columns, and nothing runs off the row onto the next.
TEST(DrawBattleHeader, TheLongestNamesOfTheShippedScenariosStayInTheirFields) {
    struct {
        const char* lang;
        const char* scenario;
    } editions[] = {{"ja", "/REDIZ.INI"}, {"en", "/en/REDIZ.INI"}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e.lang);
        static Country cs[COUNTRY_COUNT];
        static Busho bs[BUSHO_SLOTS];
        if (!read_tables((std::string(REDIZ_DATA_DIR) + e.scenario).c_str(), cs, bs)) GTEST_SKIP() << "no scenario built";
        std::string clan, place;
        for (const Busho& b : bs) {
            std::string name(b.name, strnlen(b.name, sizeof b.name));
            name = name.substr(0, name.find(' '));
            if (name.size() > clan.size() && name.size() < sizeof battle.side_names[0]) clan = name;
        }
        int widest = 0;
        for (int c = 0; c < COUNTRY_COUNT; ++c)
            if (strnlen(cs[c].name, sizeof cs[c].name) > strnlen(cs[widest].name, sizeof cs[widest].name)) widest = c;
        ASSERT_TRUE(set_text_language(e.lang));
        two_armies();
        std::memcpy(game.countries[widest].name, cs[widest].name, sizeof cs[widest].name);
        battle.war_sides[1].country = static_cast<int16_t>(widest);
        battle.battle_day = 30;
        battle.time_of_day = 0;
        for (int side = 0; side < 2; ++side)
            std::snprintf(battle.side_names[side], sizeof battle.side_names[side], "%s", clan.c_str());
        draw_battle_header();
        // Each field's cells as Shift-JIS bytes, blanks at the ends dropped.
        auto field = [](int row, int col1, int col2) {
            std::string f;
            for (int col = col1; col <= col2; ++col) f += screen.cells[row][col].kind == CELL_EMPTY ? ' ' : static_cast<char>(screen.cells[row][col].byte);
            f.erase(f.find_last_not_of(' ') + 1);
            f.erase(0, f.find_first_not_of(' '));
            return f;
        };
        char left[64];
        std::snprintf(left, sizeof left, tr(T_BATTLE_SIDE), clan.c_str());
        for (int side = 0; side < 2; ++side) {
            std::string label = field(1, 42 + 20 * side, side == 0 ? 61 : 79);
            EXPECT_NE(label.find(clan), std::string::npos) << side;
            EXPECT_EQ(label.substr(0, 2), "--") << label;
            EXPECT_EQ(label.substr(label.size() - 2), "--") << label;
        }
        if (std::string(e.lang) == "ja") {
            EXPECT_EQ(field(1, 42, 61), left) << "the Japanese fits as it always did";
        }
        EXPECT_NE(field(0, 42, 79).find(std::string(cs[widest].name, strnlen(cs[widest].name, sizeof cs[widest].name))), std::string::npos);
        EXPECT_EQ(field(2, 0, 41), "") << "nothing ran onto the next row";
    }
    set_text_language("ja");
}

}  // namespace
