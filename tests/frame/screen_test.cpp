// The console's screen model: text lights its cells' pixels, double-byte characters take two
// cells, windows clear text and pictures alike, and the headless screen dump reads it back.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "host/host.h"
#include "ui/console.h"
#include "ui/picture_file.h"
#include "frame/plane.h"
#include "frame/screen.h"
#include "frame/sjis.h"
#include "frame/text_pixels.h"

namespace {

std::string row_text(int row) {
    char buf[400];
    screen_row_utf8(row, buf, sizeof buf);
    return buf;
}

bool cell_has_pixels(int col, int row) {
    for (int y = 0; y < 8; ++y)
        if (screen_plane()[row * 8 + y][col]) return true;
    return false;
}

using CellRows = std::array<uint8_t, 8>;

// A cell's pixels as the plane's own test reads them.
CellRows pixels_of(int col, int row) {
    CellRows r{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (test_pixel(col * 8 + x, row * 8 + y)) r[y] |= static_cast<uint8_t>(0x80 >> x);
    return r;
}

CellRows glyph(uint16_t code, int half = 0) {
    CellRows r{};
    sjis_glyph8(code, half, r.data());
    return r;
}

uint16_t sjis_code(const char* two_bytes) {
    return static_cast<uint16_t>(static_cast<uint8_t>(two_bytes[0]) << 8 | static_cast<uint8_t>(two_bytes[1]));
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(headless_host_open_script("")); }
};

TEST_F(ScreenTest, TextLightsItsCellsAndDoubleByteCharactersTakeTwo) {
    write_at(2, 1, "A武");
    EXPECT_EQ(row_text(1), u8"  A武");
    EXPECT_TRUE(cell_has_pixels(2, 1));
    EXPECT_TRUE(cell_has_pixels(3, 1));
    EXPECT_TRUE(cell_has_pixels(4, 1));
    EXPECT_EQ(screen.cells[1][3].kind, CELL_LEAD);
    EXPECT_EQ(screen.cells[1][4].kind, CELL_TRAIL);
    EXPECT_EQ(screen.cursor_col, 5);
    // A blank written over a cell erases its pixels, as the trailing blanks of prompts rely on.
    write_at(2, 1, " ");
    EXPECT_FALSE(cell_has_pixels(2, 1));
}

TEST_F(ScreenTest, ControlCharactersActAsOnATeletype) {
    set_cursor(5, 3);
    con_print("ab\rc\nd\be");
    EXPECT_EQ(row_text(3), u8"c    ab");
    EXPECT_EQ(row_text(4), u8"e");
    EXPECT_EQ(screen.cursor_col, 1);
    EXPECT_EQ(screen.cursor_row, 4);
}

TEST_F(ScreenTest, PrintfFieldWidthsCountShiftJisBytes) {
    set_cursor(0, 0);
    con_printf("[%-6s]%4d", "武将", 12);
    EXPECT_EQ(row_text(0), u8"[武将  ]  12");
}

TEST_F(ScreenTest, LineFeedOnTheLastRowScrollsTextAndPixels) {
    write_at(0, 1, "X");
    write_at(0, 24, "Y");
    con_print("\n");
    EXPECT_EQ(row_text(0), "X");
    EXPECT_EQ(row_text(23), "Y");
    EXPECT_EQ(row_text(24), "");
    EXPECT_TRUE(cell_has_pixels(0, 0));
    EXPECT_FALSE(cell_has_pixels(0, 1));
}

TEST_F(ScreenTest, WindowClearsTakeTextAndPicturesAndSplitCharacters) {
    for (int row = 0; row < 25; ++row) write_at(0, row, "0123456789012345678901234567890123456789012345678901234567890123456789");
    screen_plane()[100][60] = 0xFF;  // a picture pixel in the side panel
    write_at(39, 5, "漢");         // straddles columns 39 and 40
    clear_side_panel();
    EXPECT_EQ(screen_plane()[100][60], 0);
    EXPECT_EQ(row_text(0), "0123456789012345678901234567890123456789");
    EXPECT_EQ(screen.cells[5][39].kind, CELL_BROKEN);
    EXPECT_EQ(row_text(5).size(), 39u);  // the broken half shows as a blank
    clear_text_area();
    EXPECT_EQ(row_text(3), "");
    EXPECT_EQ(row_text(2), "0123456789012345678901234567890123456789");
    EXPECT_EQ(screen.cursor_col, 0);
    EXPECT_EQ(screen.cursor_row, 3);
}

TEST_F(ScreenTest, EditorScrollsMoveOnlyTheListColumns) {
    for (int row = 3; row <= 6; ++row) {
        char line[80];
        std::snprintf(line, sizeof line, "row%d%*s|right%d", row, 52, "", row);
        write_at(0, row, line);
    }
    scroll_rows_up(6);
    EXPECT_EQ(row_text(3).substr(0, 4), "row4");
    EXPECT_EQ(row_text(3).substr(56), "|right3");
    EXPECT_EQ(row_text(6).substr(0, 56), std::string(56, ' '));
    scroll_rows_down(6);
    EXPECT_EQ(row_text(4).substr(0, 4), "row4");
    EXPECT_EQ(row_text(3).substr(0, 56), std::string(56, ' '));
}

TEST_F(ScreenTest, ReadCharGivesScanCodesForExtendedKeys) {
    // (F1 never reaches the program: every host keeps it for the message history.)
    ASSERT_TRUE(headless_host_open_script("<up><del><f2>a<enter><esc>"));
    EXPECT_EQ(read_char(), 72);
    EXPECT_EQ(read_char(), 83);
    EXPECT_EQ(read_char(), 60);
    EXPECT_EQ(read_char(), 'a');
    EXPECT_EQ(read_char(), 13);
    EXPECT_EQ(read_key(), 0x011B);
}

TEST_F(ScreenTest, HeadlessTimeIsVirtualAndKeysWaitThroughPauses) {
    ASSERT_TRUE(headless_host_open_script("x", 25, 7));
    EXPECT_EQ(tick_count(), 7u);
    wait_ticks(20);
    EXPECT_EQ(tick_count(), 27u);
    flush_keys();  // nothing was typed ahead of the script
    EXPECT_EQ(peek_key() & 0xFF, 'x');
    EXPECT_EQ(read_char(), 'x');
}

TEST(SjisTables, RoundTripAndGlyphs) {
    char sjis[64], utf8[64];
    utf8_to_sjis(u8"武田 信玄ｱ", sjis, sizeof sjis);
    EXPECT_EQ(std::string(sjis), std::string("武田 信玄\xB1"));
    sjis_to_utf8(sjis, utf8, sizeof utf8);
    EXPECT_EQ(std::string(utf8), std::string(u8"武田 信玄ｱ"));
    // Every glyph lights something except the blanks.
    uint8_t rows[8];
    sjis_glyph8('A', 0, rows);
    EXPECT_NE(rows[3], 0);
    sjis_glyph8(0x8140, 0, rows);  // the full-width space
    for (uint8_t r : rows) EXPECT_EQ(r, 0);
}

// Printing a string must leave the screen exactly as printing its bytes one at a time does:
// cells, kinds, the broken halves around what it overwrote, the cursor, and the pixels, also
// when pictures and clears come between the writes.
TEST_F(ScreenTest, PrintingAStringIsPrintingItsBytesOneByOne) {
    const char* pieces[] = {
        "A", "abc 123", "武", "漢字の戦略", "ｱｲｳ", "（上杉 謙信領）", "\n", "x\ry", "\b",
        "\x88", "\x88\x21", "\x88\x41", "A\x88", "                ", "武A漢B", "\xfd\xfe\x7f",
    };
    struct Snapshot {
        std::vector<uint8_t> cells, plane;
        int col, row;
        bool operator==(const Snapshot&) const = default;
    };
    auto play = [&](bool whole, unsigned seed) {
        EXPECT_TRUE(headless_host_open_script(""));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pick(0, 99);
        for (int step = 0; step < 300; ++step) {
            int what = pick(rng);
            if (what < 15) {
                set_cursor(70 + pick(rng) % 10, pick(rng) % 4);  // near the row's end
            } else if (what < 25) {
                set_cursor(pick(rng) % 80, pick(rng) % 25);
            } else if (what < 30) {
                int x = pick(rng) * 6, y = pick(rng) % 30;
                fill_box(x, y, x + 20, y + 5, PLOT_TOGGLE);
            } else if (what < 33) {
                settle_text_pixels();
            } else if (what < 35) {
                clear_text_area();
            } else {
                std::string text;
                for (int k = pick(rng) % 4; k >= 0; --k) text += pieces[pick(rng) % std::size(pieces)];
                if (whole) {
                    con_print(text.c_str());
                } else {
                    for (char ch : text) con_putc(static_cast<uint8_t>(ch));
                }
            }
        }
        settle_text_pixels();
        Snapshot shot;
        for (int row = 0; row < screen.rows; ++row)
            for (int col = 0; col < SCREEN_COLS; ++col) {
                shot.cells.push_back(screen.cells[row][col].byte);
                shot.cells.push_back(screen.cells[row][col].kind);
            }
        shot.plane.assign(&screen_plane()[0][0], &screen_plane()[0][0] + sizeof(PlaneRows));
        shot.col = screen.cursor_col;
        shot.row = screen.cursor_row;
        return shot;
    };
    for (unsigned seed = 0; seed < 40; ++seed) EXPECT_TRUE(play(true, seed) == play(false, seed)) << "seed " << seed;
}

// Text lights its cells' pixels when the plane is next used rather than when it is written;
// whatever uses the plane must see exactly what lighting them at once would have left.
TEST_F(ScreenTest, PlaneOperationsSeeTheTextAsWritten) {
    clear_plane();
    const uint16_t kan = sjis_code("漢");
    write_at(2, 1, "A漢");
    // A double-byte character with a half overwritten before the plane was used: the other
    // half keeps the half glyph it showed.
    write_at(10, 2, "漢");
    write_at(11, 2, "B");
    write_at(20, 2, "漢");
    write_at(20, 2, "D");
    // A picture written over text, then text over the picture.
    write_at(30, 1, "XY");
    const int16_t solid[] = {12, 0xFF, 0xF0, 12, 0xFF, 0xF0, 12, 0xFF, 0xF0, 0};
    blit_picture(solid, 30 * 8 + 4, 1 * 8 + 2);
    CellRows x_blitted = glyph('X'), y_blitted = glyph('Y');
    for (int y = 2; y <= 4; ++y) {
        x_blitted[y] |= 0x0F;
        y_blitted[y] = 0xFF;
    }
    write_at(32, 1, "Z");
    fill_box(32 * 8, 1 * 8, 32 * 8 + 7, 1 * 8 + 7, PLOT_TOGGLE);
    CellRows z_toggled = glyph('Z');
    for (uint8_t& b : z_toggled) b = static_cast<uint8_t>(~b);
    // Text cleared before the plane was used leaves nothing behind.
    write_at(5, 10, "Q");
    clear_text_area();

    struct Case {
        int col, row;
        CellRows want;
        const char* what;
    } cases[] = {
        {2, 1, glyph('A'), "single byte"},
        {3, 1, glyph(kan, 0), "left half"},
        {4, 1, glyph(kan, 1), "right half"},
        {10, 2, glyph(kan, 0), "left half whose right half was overwritten"},
        {11, 2, glyph('B'), "the character over the right half"},
        {20, 2, glyph('D'), "the character over the left half"},
        {21, 2, glyph(kan, 1), "right half whose left half was overwritten"},
        {30, 1, x_blitted, "text under the edge of a picture"},
        {31, 1, y_blitted, "text under a picture"},
        {32, 1, z_toggled, "text toggled by a box"},
        {5, 10, CellRows{}, "text cleared"},
    };
    for (const Case& c : cases) EXPECT_EQ(pixels_of(c.col, c.row), c.want) << c.what;

    // Text written after the picture lights its whole cell again, as when it was drawn at once.
    write_at(31, 1, "Y");
    EXPECT_EQ(pixels_of(31, 1), glyph('Y'));
}

}  // namespace
