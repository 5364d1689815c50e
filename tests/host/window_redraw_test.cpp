// A redraw of the changed cells must leave the frame exactly as a full redraw of the same
// screen would, at every scale: the frame is written line by line across a row, and the
// lines of a pixel are copied as one span over the cells that did not change.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/window_render.h"

namespace {

PlaneRows px;  // the pixels of the screen under test

void frame_for(WindowFrame* f, std::vector<uint32_t>* pixels, int k) {
    pixels->assign(static_cast<size_t>(window_frame_width(k) * window_frame_height(25, k)), 0x12345678);
    f->pixels = pixels->data();
    f->pitch = window_frame_width(k);
    f->scale = k;
    f->rows = 25;
    f->valid = false;
}

// Every pixel of the frame against the cell's 16 rows of bits, each bit k by k pixels.
::testing::AssertionResult frame_shows(const Screen& s, const WindowFrame& f) {
    int k = f.scale;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) {
            uint8_t bits[16];
            window_cell_rows(window_cell_look(s, px, col, row), bits);
            for (int y = 0; y < 16 * k; ++y)
                for (int x = 0; x < 8 * k; ++x) {
                    bool ink = (bits[y / k] >> (7 - x / k)) & 1;
                    uint32_t p = f.pixels[static_cast<size_t>(row * 16 * k + y) * f.pitch + col * 8 * k + x];
                    if (p != (ink ? WINDOW_INK : WINDOW_PAPER))
                        return ::testing::AssertionFailure() << "cell " << col << "," << row << " pixel " << x << "," << y;
                }
        }
    return ::testing::AssertionSuccess();
}

TEST(WindowRedraw, ChangedCellsGiveTheFrameOfAFullRedraw) {
    static Screen s;
    std::memset(s.cells, 0, sizeof s.cells);
    std::memset(px, 0, sizeof px);
    s.rows = 25;
    for (int col = 0; col < SCREEN_COLS; col += 3) s.cells[4][col] = TextCell{static_cast<uint8_t>('A' + col % 26), CELL_SINGLE};
    for (int y = 0; y < PLANE_H; y += 5) px[y][y % (PLANE_W / 8)] = 0xA5;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        static WindowFrame step, whole;
        std::vector<uint32_t> step_px, whole_px;
        frame_for(&step, &step_px, k);
        window_render(s, px, &step, nullptr, nullptr);
        // Two cells far apart on one row, one on another row, the cursor on a third.
        Screen before = s;
        static PlaneRows px_before;
        std::memcpy(px_before, px, sizeof px);
        s.cells[4][2] = TextCell{'x', CELL_SINGLE};
        s.cells[4][77] = TextCell{'y', CELL_SINGLE};
        px[9 * 8 + 3][40] = 0xFF;
        s.cursor_visible = true;
        s.cursor_col = 10;
        s.cursor_row = 24;
        EXPECT_EQ(window_render(s, px, &step, nullptr, nullptr), 4);
        frame_for(&whole, &whole_px, k);
        window_render(s, px, &whole, nullptr, nullptr);
        EXPECT_TRUE(frame_shows(s, step));
        EXPECT_TRUE(step_px == whole_px);
        s = before;
        std::memcpy(px, px_before, sizeof px);
    }
}

}  // namespace
