#include "host/window_render.h"

#include <cstring>

#include "frame/sjis.h"
#include "frame/square_marks.h"

WindowCellLook window_cell_look(const Screen& s, const PlaneRows& pixels, int col, int row) {
    WindowCellLook look{};
    if (row < PLANE_ROWS) {
        for (int y = 0; y < 8; ++y) look.bits[y] = pixels[row * 8 + y][col];
        if (square_marks.shown)
            for (int y = 0; y < 8; ++y) {
                const SquareMark* m = square_mark_at_pixel(col * 8, row * 8 + y);
                if (m && (m->side == 0 || m->side == 1)) look.tint[y] = static_cast<uint8_t>(1 + m->side);
            }
    }
    const TextCell& cell = s.cells[row][col];
    switch (cell.kind) {
    case CELL_SINGLE:
        look.code = cell.byte;
        break;
    case CELL_LEAD:
        if (col + 1 < SCREEN_COLS && s.cells[row][col + 1].kind == CELL_TRAIL)
            look.code = static_cast<uint16_t>(cell.byte << 8 | s.cells[row][col + 1].byte);
        break;
    case CELL_TRAIL:
        if (col > 0 && s.cells[row][col - 1].kind == CELL_LEAD) {
            look.code = static_cast<uint16_t>(s.cells[row][col - 1].byte << 8 | cell.byte);
            look.half = 1;
        }
        break;
    default:
        break;
    }
    look.cursor = s.cursor_visible && s.cursor_col == col && s.cursor_row == row;
    return look;
}

void window_cell_rows(const WindowCellLook& look, uint8_t out[16]) {
    uint8_t extra[8];
    std::memcpy(extra, look.bits, 8);
    if (look.code != 0) {
        const uint8_t* glyph = sjis_glyph16(look.code);
        uint8_t low[8];
        sjis_glyph8(look.code, look.half, low);
        bool wide = look.code > 0xFF;
        for (int y = 0; y < 16; ++y) out[y] = wide ? glyph[y * 2 + look.half] : glyph[y];
        for (int y = 0; y < 8; ++y) extra[y] &= static_cast<uint8_t>(~low[y]);
    } else {
        std::memset(out, 0, 16);
    }
    for (int y = 0; y < 16; ++y) {
        out[y] |= extra[y / 2];
        if (look.cursor) out[y] = static_cast<uint8_t>(~out[y]);
    }
}

namespace {

// The eight pixels of every byte of bits, leftmost first: a row of a cell at scale 1 is then
// one copy instead of eight tests.
struct EightPixels {
    uint32_t px[8];
};
struct PixelTable {
    EightPixels of[256];
    PixelTable(uint32_t ink, uint32_t paper) {
        for (int b = 0; b < 256; ++b)
            for (int x = 0; x < 8; ++x) of[b].px[x] = (b & (0x80 >> x)) ? ink : paper;
    }
};
// Plain, then the two sides' colours (by WindowCellLook::tint).
const PixelTable pixel_tables[3] = {{WINDOW_INK, WINDOW_PAPER},
                                    {WINDOW_SIDE_INK[0], WINDOW_SIDE_PAPER[0]},
                                    {WINDOW_SIDE_INK[1], WINDOW_SIDE_PAPER[1]}};

// One row of a cell, each pixel k wide.
template <int K>
void widen_row(uint32_t* p, const uint32_t* eight) {
    for (int x = 0; x < 8; ++x)
        for (int i = 0; i < K; ++i) *p++ = eight[x];
}

void widen_row_any(uint32_t* p, const uint32_t* eight, int k) {
    switch (k) {
    case 1: std::memcpy(p, eight, sizeof(uint32_t) * 8); break;
    case 2: widen_row<2>(p, eight); break;
    case 3: widen_row<3>(p, eight); break;
    case 4: widen_row<4>(p, eight); break;
    default:
        for (int x = 0; x < 8; ++x)
            for (int i = 0; i < k; ++i) *p++ = eight[x];
        break;
    }
}

}  // namespace

int window_render(const Screen& s, const PlaneRows& pixels, WindowFrame* f, int* first_row, int* last_row) {
    int drawn = 0, lo = -1, hi = -1;
    int rows = f->rows < s.rows ? f->rows : s.rows;
    int k = f->scale;
    int cell_w = 8 * k;
    for (int row = 0; row < rows; ++row) {
        // The cells of the row whose look changed, with their 16 rows of bits.
        uint8_t bits[SCREEN_COLS][16];
        uint8_t tint[SCREEN_COLS][8];
        bool tinted[SCREEN_COLS];  // some row of the cell takes a side's colours
        bool redraw[SCREEN_COLS];
        int first_col = -1, last_col = -1;
        for (int col = 0; col < SCREEN_COLS; ++col) {
            WindowCellLook look = window_cell_look(s, pixels, col, row);
            WindowCellLook& old = f->drawn[row][col];
            redraw[col] = !f->valid || std::memcmp(&look, &old, sizeof look) != 0;
            if (!redraw[col]) continue;
            old = look;
            window_cell_rows(look, bits[col]);
            uint64_t rows_tint;
            std::memcpy(&rows_tint, look.tint, sizeof rows_tint);
            tinted[col] = rows_tint != 0;
            if (tinted[col]) std::memcpy(tint[col], look.tint, sizeof look.tint);
            ++drawn;
            if (first_col < 0) first_col = col;
            last_col = col;
        }
        if (first_col < 0) continue;
        if (lo < 0) lo = row;
        hi = row;
        // Line by line across the row rather than cell by cell: a row of big cells is more
        // than the cache holds, and the frame is then written in the order it lies in memory.
        for (int y = 0; y < 16; ++y) {
            uint32_t* line = f->pixels + (static_cast<long>(row) * 16 + y) * k * f->pitch;
            for (int col = first_col; col <= last_col; ++col)
                if (redraw[col])
                    widen_row_any(line + col * cell_w,
                                  pixel_tables[tinted[col] ? tint[col][y / 2] : 0].of[bits[col][y]].px, k);
            // The k lines of a pixel are copies; the cells between that did not change are
            // copies already, so the whole span is copied at once.
            uint32_t* span = line + first_col * cell_w;
            size_t bytes = sizeof(uint32_t) * static_cast<size_t>((last_col - first_col + 1) * cell_w);
            for (int i = 1; i < k; ++i) std::memcpy(span + static_cast<long>(i) * f->pitch, span, bytes);
        }
    }
    f->valid = true;
    if (first_row) *first_row = lo;
    if (last_row) *last_row = hi;
    return drawn;
}
