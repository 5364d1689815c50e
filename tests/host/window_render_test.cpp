// The window's drawing of cells: hi-res glyphs, the pixels under text, the cursor, and
// redraws limited to the cells that changed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/window_render.h"
#include "frame/sjis.h"

namespace {

// Draws cells from a blank Screen and the plane px, first one at a time through window_cell_look
// and window_cell_rows, then as a whole frame through window_render. A cell is 8 pixels wide and
// 16 rows tall, so a plane row fills two of them. The frame keeps its state between calls, which
// lets the last test count the cells redrawn.
PlaneRows px;  // the pixels of the screen under test

// The Screen and px are shared between the tests, so each begins with this call.
Screen& blank_screen() {
    static Screen s;
    std::memset(s.cells, 0, sizeof s.cells);
    std::memset(px, 0, sizeof px);
    s.rows = 25;
    s.cursor_visible = false;
    return s;
}

TEST(WindowCell, GlyphPlusThePixelsTheTextDoesNotExplain) {
    Screen& s = blank_screen();
    const uint16_t code = 0x8C52;  // 軍, double-byte
    s.cells[1][10] = TextCell{0x8C, CELL_LEAD};
    s.cells[1][11] = TextCell{0x52, CELL_TRAIL};
    uint8_t low[2][8];
    sjis_glyph8(code, 0, low[0]);
    sjis_glyph8(code, 1, low[1]);
    for (int y = 0; y < 8; ++y) {
        // The plane gets the low glyph that the text accounts for, which must not show through
        // behind the finer one.
        px[8 + y][10] = low[0][y];
        px[8 + y][11] = low[1][y];
    }
    px[8 + 7][11] |= 0x01;  // a picture pixel in the right cell's corner
    bool corner_from_text = low[1][7] & 0x01;
    // Were the glyph to light this corner, the added pixel could not be told from text.
    ASSERT_FALSE(corner_from_text) << "pick a pixel the text does not light";

    const uint8_t* glyph = sjis_glyph16(code);
    for (int half = 0; half < 2; ++half) {
        WindowCellLook look = window_cell_look(s, px, 10 + half, 1);
        EXPECT_EQ(look.code, code);
        EXPECT_EQ(look.half, half);
        uint8_t rows[16];
        window_cell_rows(look, rows);
        for (int y = 0; y < 16; ++y) {
            // The 16-pixel glyph has two bytes a row, left half first.
            uint8_t want = glyph[y * 2 + half];
            if (half == 1 && y >= 14) want |= 0x01;  // the extra pixel, two rows tall
            EXPECT_EQ(rows[y], want) << "half " << half << " row " << y;
        }
    }
}

TEST(WindowCell, PicturesAndTheCursor) {
    Screen& s = blank_screen();
    px[0][0] = 0x81;
    px[7][0] = 0xFF;
    uint8_t rows[16];
    window_cell_rows(window_cell_look(s, px, 0, 0), rows);
    EXPECT_EQ(rows[0], 0x81);
    EXPECT_EQ(rows[1], 0x81);
    EXPECT_EQ(rows[2], 0x00);
    EXPECT_EQ(rows[15], 0xFF);

    s.cursor_visible = true;
    s.cursor_col = 0;
    s.cursor_row = 0;
    window_cell_rows(window_cell_look(s, px, 0, 0), rows);
    // 0x81 inverted is 0x7E.
    EXPECT_EQ(rows[0], 0x7E) << "the cursor block inverts the cell";
    EXPECT_EQ(rows[2], 0xFF);

    s.rows = 30;  // rows below the plane carry text only
    s.cells[27][0] = TextCell{'A', CELL_SINGLE};
    WindowCellLook look = window_cell_look(s, px, 0, 27);
    EXPECT_EQ(look.code, 'A');
    for (uint8_t b : look.bits) EXPECT_EQ(b, 0);
}

TEST(WindowRender, FrameAtScaleAndOnlyChangedCellsRedrawn) {
    Screen& s = blank_screen();
    const int k = 2;
    std::vector<uint32_t> pixels(static_cast<size_t>(window_frame_width(k) * window_frame_height(25, k)), 0x12345678);
    static WindowFrame f;
    f.pixels = pixels.data();
    f.pitch = window_frame_width(k);
    f.scale = k;
    f.rows = 25;
    // Forces the first render to draw all 2000 cells.
    f.valid = false;
    px[100][50] = 0x80;  // pixel (400, 100)
    int lo = 0, hi = 0;
    EXPECT_EQ(window_render(s, px, &f, &lo, &hi), 80 * 25);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 24);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * f.pitch + x]; };
    // At scale 2 the plane pixel becomes 2 wide and 4 tall, from (800, 400).
    for (int dy = 0; dy < 2 * k; ++dy)
        for (int dx = 0; dx < k; ++dx) EXPECT_EQ(at(400 * k + dx, 100 * 2 * k + dy), WINDOW_INK);
    EXPECT_EQ(at(400 * k + k, 100 * 2 * k), WINDOW_PAPER);
    EXPECT_EQ(at(400 * k, 100 * 2 * k - 1), WINDOW_PAPER);

    EXPECT_EQ(window_render(s, px, &f, &lo, &hi), 0);
    // With nothing redrawn there is no first row.
    EXPECT_EQ(lo, -1);
    px[100][50] = 0;
    s.cells[20][3] = TextCell{'x', CELL_SINGLE};
    EXPECT_EQ(window_render(s, px, &f, &lo, &hi), 2);
    EXPECT_EQ(lo, 12);
    EXPECT_EQ(hi, 20);
    EXPECT_EQ(at(400 * k, 100 * 2 * k), WINDOW_PAPER);
}

}  // namespace
