#include "host/window_render.h"

#include <cstring>

#include "ui/sjis.h"

WindowCellLook window_cell_look(const Screen& s, int col, int row) {
    WindowCellLook look{};
    if (row < PLANE_ROWS) {
        for (int y = 0; y < 8; ++y) look.bits[y] = s.plane[row * 8 + y][col];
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

void draw_cell(WindowFrame* f, int col, int row, const WindowCellLook& look) {
    uint8_t rows16[16];
    window_cell_rows(look, rows16);
    int k = f->scale;
    int cell_w = 8 * k;
    uint32_t* top = f->pixels + static_cast<long>(row) * 16 * k * f->pitch + col * cell_w;
    for (int y = 0; y < 16; ++y) {
        uint32_t* line = top + static_cast<long>(y) * k * f->pitch;
        uint8_t bits = rows16[y];
        uint32_t* p = line;
        for (int x = 0; x < 8; ++x) {
            uint32_t c = (bits & (0x80 >> x)) ? WINDOW_INK : WINDOW_PAPER;
            for (int i = 0; i < k; ++i) *p++ = c;
        }
        for (int i = 1; i < k; ++i)
            std::memcpy(line + static_cast<long>(i) * f->pitch, line, sizeof(uint32_t) * cell_w);
    }
}

}  // namespace

int window_render(const Screen& s, WindowFrame* f, int* first_row, int* last_row) {
    int drawn = 0, lo = -1, hi = -1;
    int rows = f->rows < s.rows ? f->rows : s.rows;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < SCREEN_COLS; ++col) {
            WindowCellLook look = window_cell_look(s, col, row);
            WindowCellLook& old = f->drawn[row][col];
            if (f->valid && std::memcmp(&look, &old, sizeof look) == 0) continue;
            old = look;
            draw_cell(f, col, row, look);
            ++drawn;
            if (lo < 0) lo = row;
            hi = row;
        }
    }
    f->valid = true;
    if (first_row) *first_row = lo;
    if (last_row) *last_row = hi;
    return drawn;
}
