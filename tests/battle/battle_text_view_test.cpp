// The battlefield as the hosts that do not show pixels as they are see it: the terminal draws
// each square as glyphs from what the battle display says it drew there, and the window gives
// each side's units their own colours, highlighted or not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/battle_display.h"
#include "frame/plane.h"
#include "frame/sjis.h"
#include "frame/square_marks.h"
#include "frame/text_pixels.h"
#include "host/terminal_battlefield.h"
#include "host/terminal_render.h"
#include "host/window_render.h"
#include "tests/battle/battle_world.h"
#include "text/text.h"
#include "ui/console.h"

namespace {

void make_picture(int16_t* buffer, int16_t bits) {
    std::memset(buffer, 0, sizeof(int16_t) * PICTURE_WORDS);
    int16_t* p = buffer;
    for (int row = 0; row < 16; ++row) {
        *p++ = 16;
        *p++ = bits;
        *p++ = bits;
    }
    *p = 0;
}

// The attacker's cavalry commander on (0, 0) and a foot unit on (1, 0); the defender's gun
// commander on (12, 4), on its keep. Pictures of the two sides are each other's inverse, as
// the shipped ones nearly are, so that only the marks tell a highlighted unit's side.
void two_armies() {
    reset_world();
    open_keys("");
    clear_plane();
    for (auto& pic : terrain_pics) make_picture(pic, 0x11);
    for (auto& pic : unit_pics[0]) make_picture(pic, 0x00);
    for (auto& pic : unit_pics[1]) make_picture(pic, 0xFF);
    int a0 = add_general(0, RANK_GENERAL, UNIT_CAVALRY, 40);
    int a1 = add_general(0, RANK_GENERAL, UNIT_FOOT, 30);
    int d0 = add_general(1, RANK_LORD, UNIT_GUN, 50);
    set_side(0, 0, 100, {a0, a1});
    set_side(1, 1, 100, {d0});
    put_unit(0, 0, 0, 0);
    put_unit(0, 1, 1, 0);
    put_unit(1, 0, 12, 4);
    battle.battle_grid[0][12][4] = TERRAIN_KEEP;
    battle.battle_grid[0][5][5] = TERRAIN_WATER;
    draw_battle_header();
    draw_battlefield();
}

// The first cell of square (x, y), top row or bottom row, in text cells.
int cell_col(int x) { return FIELD_LEFT / 8 + 2 * x; }
int cell_row(int y, int line) { return FIELD_TOP / 8 + 2 * y + line; }

struct Look {
    uint32_t cp;
    uint8_t style;
};
Look look_at(int col, int row) {
    Look l{};
    l.cp = terminal_cell_look(screen, screen_plane(), col, row, &l.style);
    return l;
}

std::string render_all(bool colour) {
    static TermScreen shown;
    static char out[1 << 17];
    shown.rows = 25;
    shown.valid = false;
    shown.colour = colour;
    int n = terminal_render(screen, screen_plane(), &shown, out, sizeof out);
    return std::string(out, static_cast<size_t>(n));
}

bool has_braille(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        int n = utf8_decode(utf8.data() + i, static_cast<int>(utf8.size() - i), &cp);
        if (n <= 0) return false;
        if (cp >= 0x2800 && cp <= 0x28FF) return true;
        i += static_cast<size_t>(n);
    }
    return false;
}

TEST(TerminalBattlefield, EachSquareIsTwoCellsByTwoRowsOfGlyphs) {
    two_armies();
    struct {
        const char* what;
        int x, y, line;
        uint32_t left;
        uint8_t style;
    } cases[] = {
        {"the attacker's commander: cavalry, underlined", 0, 0, 0, 0x9A0E, TSTYLE_SIDE0 | TSTYLE_UNDERLINE},
        {"under it its side", 0, 0, 1, 0x653B, TSTYLE_SIDE0},
        {"the attacker's foot", 1, 0, 0, 0x8DB3, TSTYLE_SIDE0},
        {"the defender's gun stands over the keep", 12, 4, 0, 0x9244, TSTYLE_SIDE1 | TSTYLE_UNDERLINE},
        {"the defender's side", 12, 4, 1, 0x5B88, TSTYLE_SIDE1},
        {"water", 5, 5, 0, '~', TSTYLE_TERRAIN + TERRAIN_WATER},
        {"plain", 6, 6, 1, ' ', TSTYLE_TERRAIN + TERRAIN_PLAIN},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Look l = look_at(cell_col(c.x), cell_row(c.y, c.line));
        EXPECT_EQ(l.cp, c.left);
        EXPECT_EQ(l.style, c.style);
        bool unit = (c.style & 0x1F) == TSTYLE_SIDE0 || (c.style & 0x1F) == TSTYLE_SIDE1;
        if (unit) {
            EXPECT_EQ(look_at(cell_col(c.x) + 1, cell_row(c.y, c.line)).cp, TERM_RIGHT_HALF);
        }
    }
    // The frame around the squares, and the legend under it ending at the right edge.
    EXPECT_EQ(look_at(cell_col(0) - 1, cell_row(0, 0) - 1).cp, static_cast<uint32_t>('+'));
    EXPECT_EQ(look_at(cell_col(16), cell_row(3, 1)).cp, static_cast<uint32_t>('|'));
    EXPECT_EQ(look_at(79, cell_row(8, 1)).cp, TERM_RIGHT_HALF);
    EXPECT_EQ(look_at(78, cell_row(8, 1)).cp, 0x5C71u);  // 山
    // The side panels over the field take their side's colour.
    EXPECT_EQ(look_at(45, 1).style, TSTYLE_LABEL0);
    EXPECT_EQ(look_at(62, 2).style, TSTYLE_LABEL1);
}

// In English each mark is two letters in the two cells, the legend's names too, and nothing on
// the terminal is Japanese (the armies named in letters).
TEST(TerminalBattlefield, TheEnglishMarksAndLegendAreLettersAndNothingIsJapanese) {
    set_text_language("en");
    two_armies();
    for (int i = 0; i < BUSHO_MAX; ++i)
        std::snprintf(game.bushos[i].name, sizeof game.bushos[i].name, "Lord %d", i);
    std::snprintf(battle.side_names[0], sizeof battle.side_names[0], "Attackers");
    std::snprintf(battle.side_names[1], sizeof battle.side_names[1], "Defenders");
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        std::snprintf(game.countries[c].name, sizeof game.countries[c].name, "Land %d", c);
    draw_battle_header();
    draw_battlefield();
    struct {
        int x, y, line;
        const char* cells;
    } cases[] = {{0, 0, 0, "Cv"}, {0, 0, 1, "At"}, {1, 0, 0, "Ft"}, {12, 4, 0, "Gn"}, {12, 4, 1, "Df"}};
    for (auto& c : cases) {
        EXPECT_EQ(look_at(cell_col(c.x), cell_row(c.y, c.line)).cp, static_cast<uint32_t>(c.cells[0])) << c.cells;
        EXPECT_EQ(look_at(cell_col(c.x) + 1, cell_row(c.y, c.line)).cp, static_cast<uint32_t>(c.cells[1])) << c.cells;
    }
    EXPECT_EQ(look_at(78, cell_row(8, 1)).cp, static_cast<uint32_t>('M'));
    EXPECT_EQ(look_at(79, cell_row(8, 1)).cp, static_cast<uint32_t>('t'));
    std::string out = render_all(true);
    set_text_language("ja");
    for (size_t i = 0; i < out.size();) {
        uint32_t cp = 0;
        int n = utf8_decode(out.data() + i, static_cast<int>(out.size() - i), &cp);
        ASSERT_GT(n, 0);
        EXPECT_FALSE((cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF))
            << "U+" << std::hex << cp << " on the English terminal";
        i += static_cast<size_t>(n);
    }
    EXPECT_NE(out.find("Attackers"), std::string::npos) << out;
}

TEST(TerminalBattlefield, AHighlightIsReverseVideoUntilUndoneOrDrawnOver) {
    two_armies();
    const int col = cell_col(0), row = cell_row(0, 1);
    highlight_square(0, 0);
    EXPECT_EQ(look_at(col, row).style, TSTYLE_SIDE0 | TSTYLE_REVERSE);
    highlight_square(0, 0);
    EXPECT_EQ(look_at(col, row).style, TSTYLE_SIDE0);
    // A picture drawn over an inverted square replaces its pixels, inversion and all.
    highlight_square(1, 0);
    draw_terrain_cell(1, 0);
    EXPECT_EQ(look_at(cell_col(1), cell_row(0, 0)).cp, static_cast<uint32_t>('.'));
    EXPECT_EQ(look_at(cell_col(1), cell_row(0, 0)).style, TSTYLE_TERRAIN + TERRAIN_PLAIN);
}

TEST(TerminalBattlefield, TextNotBrailleAndBothSidesInTheirColoursOrWithoutColours) {
    two_armies();
    highlight_square(0, 0);
    std::string colour = render_all(true);
    EXPECT_FALSE(has_braille(colour)) << colour;
    EXPECT_NE(colour.find("\x1b[0;1;97;41;4;7m" "\xe9\xa8\x8e"), std::string::npos) << "the attacker's highlighted commander 騎";
    EXPECT_NE(colour.find("\x1b[0;1;97;44;4m" "\xe9\x89\x84"), std::string::npos) << "the defender's commander 鉄";
    EXPECT_NE(colour.find("\x1b[0;1;97;41m" "\xe6\x94\xbb"), std::string::npos) << "攻 under the attacker";
    EXPECT_NE(colour.find("\x1b[0;1;97;44m" "\xe5\xae\x88"), std::string::npos) << "守 under the defender";
    EXPECT_GT(colour.rfind("\x1b[0m"), colour.rfind("\x1b[0;")) << "the drawing leaves the terminal plain";
    EXPECT_LT(colour.size(), 20000u) << "a whole screen stays within what a slow link sends at once";

    std::string mono = render_all(false);
    EXPECT_FALSE(has_braille(mono));
    EXPECT_EQ(mono.find(";41"), std::string::npos) << "no colours";
    EXPECT_EQ(mono.find(";44"), std::string::npos);
    EXPECT_NE(mono.find("\x1b[0;1;4;7m" "\xe9\xa8\x8e"), std::string::npos) << "bold, underlined, reversed";
    EXPECT_NE(mono.find("\xe6\x94\xbb"), std::string::npos) << "the sides told apart by 攻";
    EXPECT_NE(mono.find("\xe5\xae\x88"), std::string::npos) << "and 守";
}

TEST(TerminalBattlefield, TheFieldGoesWithThePlaneOrTheSidePanelAndTextStaysOnTop) {
    two_armies();
    write_at(cell_col(3), cell_row(2, 0), "AB");
    EXPECT_EQ(look_at(cell_col(3), cell_row(2, 0)).cp, static_cast<uint32_t>('A'));
    EXPECT_EQ(look_at(cell_col(3), cell_row(2, 0)).style, TSTYLE_PLAIN);
    clear_text_area();  // the left half: the field stays
    EXPECT_TRUE(square_marks.shown);
    clear_side_panel();
    EXPECT_FALSE(square_marks.shown);
    EXPECT_EQ(look_at(cell_col(0), cell_row(0, 0)).cp, static_cast<uint32_t>(' '));
    two_armies();
    clear_plane();
    EXPECT_FALSE(square_marks.shown);
    EXPECT_EQ(look_at(45, 1).style, TSTYLE_PLAIN);
}

TEST(TerminalBattlefield, ColoursUnlessTheUserOrTheTerminalSaysNo) {
    EXPECT_TRUE(terminal_has_colour("xterm-256color", nullptr));
    EXPECT_TRUE(terminal_has_colour("tmux-256color", ""));
    EXPECT_FALSE(terminal_has_colour("xterm-256color", "1"));
    EXPECT_FALSE(terminal_has_colour("vt100", nullptr));
    EXPECT_FALSE(terminal_has_colour("xterm-mono", nullptr));
    EXPECT_FALSE(terminal_has_colour(nullptr, nullptr));
}

// The window tints each pixel row of a unit's square with its side, so a highlighted
// attacker (whose inverted picture is the defender's) still shows as the attacker.
TEST(WindowBattlefield, UnitsTakeTheirSidesColoursHighlightedOrNot) {
    two_armies();
    auto tint_at = [](int col, int row, int y) { return window_cell_look(screen, screen_plane(), col, row).tint[y]; };
    // Square (0, 0) covers pixel rows 58-73: cell row 7 from its third pixel row.
    const int col = cell_col(0);
    EXPECT_EQ(tint_at(col, 7, 1), 0) << "the frame above the square";
    EXPECT_EQ(tint_at(col, 7, 2), 1);
    EXPECT_EQ(tint_at(col, 9, 1), 1);
    EXPECT_EQ(tint_at(col, 9, 2), 0) << "square (0, 1) is plain land";
    EXPECT_EQ(tint_at(cell_col(12), cell_row(4, 0), 4), 2);
    EXPECT_EQ(tint_at(cell_col(5), cell_row(5, 0), 4), 0);
    WindowCellLook before = window_cell_look(screen, screen_plane(), col, 8);
    highlight_square(0, 0);
    WindowCellLook after = window_cell_look(screen, screen_plane(), col, 8);
    EXPECT_EQ(after.tint[3], 1) << "still the attacker's";
    EXPECT_EQ(after.bits[3], static_cast<uint8_t>(~before.bits[3])) << "the plane itself is inverted";
}

}  // namespace
