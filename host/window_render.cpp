#include "host/window_render.h"

#include <cstring>

#include "frame/sjis.h"
#include "frame/square_marks.h"
#include "host/land_view.h"
#include "text/text.h"

WindowCellLook window_cell_look(const Screen& s, const PlaneRows& pixels, int col, int row) {
    WindowCellLook look{};
    if (row < PLANE_ROWS) {
        for (int y = 0; y < 8; ++y) look.bits[y] = pixels[row * 8 + y][col];
        if (square_marks.shown)
            for (int y = 0; y < 8; ++y) {
                const SquareMark* m = square_mark_at_pixel(col * 8, row * 8 + y);
                if (m && (m->side == 0 || m->side == 1)) {
                    look.tint[y] = static_cast<uint8_t>(1 + m->side);
                    look.unit[y] = static_cast<uint8_t>(1 + (m->unit_type & 3) + (m->commander ? 4 : 0) + m->side * 8);
                }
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

// The kind's mark (the catalogue's, as the terminal shows it: one wide character, or two
// narrow ones side by side) as a 16 x 16 glyph, two bytes a row.
void unit_kind_glyph(int kind, uint8_t out[32]) {
    static const TextId kinds[3] = {T_MARK_CAVALRY, T_MARK_FOOT, T_MARK_GUNS};
    const uint8_t* t = reinterpret_cast<const uint8_t*>(tr(kinds[kind < 0 || kind > 2 ? 1 : kind]));
    if (sjis_is_lead(t[0]) && t[1]) {
        std::memcpy(out, sjis_glyph16(static_cast<uint16_t>(t[0] << 8 | t[1])), 32);
        return;
    }
    const uint8_t* left = sjis_glyph16(t[0] ? t[0] : ' ');
    const uint8_t* right = sjis_glyph16(t[0] && t[1] ? t[1] : ' ');
    for (int y = 0; y < 16; ++y) {
        out[2 * y] = left[y];
        out[2 * y + 1] = right[y];
    }
}

void fill_rect(WindowFrame* f, int x, int y, int w, int h, uint32_t colour) {
    const int fw = f->pitch, fh = f->rows * 16 * f->scale;
    for (int yy = y < 0 ? 0 : y; yy < y + h && yy < fh; ++yy)
        for (int xx = x < 0 ? 0 : x; xx < x + w && xx < fw; ++xx) f->pixels[static_cast<long>(yy) * fw + xx] = colour;
}

// The marks of the unit on square (sx, sy) drawn over its cells.
void mark_unit(WindowFrame* f, int sx, int sy, const SquareMark& m) {
    const int k = f->scale;
    const int x0 = (square_marks.left + sx * MARK_SQUARE_PIXELS) * k;
    const int y0 = (square_marks.top + sy * MARK_SQUARE_PIXELS) * 2 * k;
    const int w = MARK_SQUARE_PIXELS * k, h = MARK_SQUARE_PIXELS * 2 * k;
    const int side = m.side == 1 ? 1 : 0;
    // The character, half the square wide, in its lower right corner on the side's paper.
    const int dot = k / 2 > 0 ? k / 2 : 1;
    const int size = 16 * dot;
    const int bx = x0 + w - size - dot, by = y0 + h - size - dot;
    uint8_t glyph[32];
    unit_kind_glyph(m.unit_type, glyph);
    fill_rect(f, bx - dot, by - dot, size + 2 * dot, size + 2 * dot, WINDOW_SIDE_PAPER[side]);
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            if (glyph[gy * 2 + gx / 8] & (0x80 >> (gx % 8)))
                fill_rect(f, bx + gx * dot, by + gy * dot, dot, dot, WINDOW_UNIT_BADGE_INK);
    if (m.commander) {
        const int t = 2 * dot;
        fill_rect(f, x0, y0, w, t, WINDOW_COMMANDER_FRAME);
        fill_rect(f, x0, y0 + h - t, w, t, WINDOW_COMMANDER_FRAME);
        fill_rect(f, x0, y0, t, h, WINDOW_COMMANDER_FRAME);
        fill_rect(f, x0 + w - t, y0, t, h, WINDOW_COMMANDER_FRAME);
    }
}

}  // namespace

int window_render(const Screen& s, const PlaneRows& pixels, WindowFrame* f, int* first_row, int* last_row) {
    int drawn = 0, lo = -1, hi = -1;
    int rows = f->rows < s.rows ? f->rows : s.rows;
    int k = f->scale;
    int cell_w = 8 * k;
    // The squares with a unit some of whose cells were drawn again: their marks go over them.
    bool unit_redrawn[MARK_SQUARES_H][MARK_SQUARES_W] = {};
    bool any_unit_redrawn = false;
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
            if (tinted[col]) {
                std::memcpy(tint[col], look.tint, sizeof look.tint);
                for (int y = 0; y < 8; ++y)
                    if (look.unit[y]) {
                        int sy = (row * 8 + y - square_marks.top) / MARK_SQUARE_PIXELS;
                        // A cell may straddle two squares across: both are looked at.
                        for (int dx = 0; dx < 2; ++dx) {
                            int x = (col * 8 + dx * 7 - square_marks.left) / MARK_SQUARE_PIXELS;
                            if (x >= 0 && x < MARK_SQUARES_W && sy >= 0 && sy < MARK_SQUARES_H) unit_redrawn[sy][x] = true;
                        }
                        any_unit_redrawn = true;
                    }
            }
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
    if (any_unit_redrawn && square_marks.shown)
        for (int sy = 0; sy < MARK_SQUARES_H; ++sy)
            for (int sx = 0; sx < MARK_SQUARES_W; ++sx) {
                const SquareMark& m = square_marks.at[sy][sx];
                if (!unit_redrawn[sy][sx] || (m.side != 0 && m.side != 1)) continue;
                mark_unit(f, sx, sy, m);
                int top_row = (square_marks.top + sy * MARK_SQUARE_PIXELS) / 8;
                int bottom_row = (square_marks.top + sy * MARK_SQUARE_PIXELS + MARK_SQUARE_PIXELS - 1) / 8;
                if (lo < 0 || top_row < lo) lo = top_row;
                if (bottom_row > hi) hi = bottom_row;
            }
    f->valid = true;
    if (first_row) *first_row = lo;
    if (last_row) *last_row = hi;
    return drawn;
}

void window_render_text(const Screen& s, WindowFrame* f, uint32_t ink, uint32_t paper) {
    static const PlaneRows no_pixels = {};
    const int k = f->scale, cell_w = 8 * k;
    const int rows = f->rows < s.rows ? f->rows : s.rows;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) {
            WindowCellLook look = window_cell_look(s, no_pixels, col, row);
            std::memset(look.tint, 0, sizeof look.tint);
            std::memset(look.bits, 0, sizeof look.bits);
            look.cursor = 0;
            uint8_t bits[16];
            window_cell_rows(look, bits);
            for (int y = 0; y < 16 * k; ++y) {
                uint32_t* p = f->pixels + (static_cast<long>(row) * 16 * k + y) * f->pitch + col * cell_w;
                const uint8_t b = bits[y / k];
                for (int x = 0; x < cell_w; ++x) p[x] = (b & (0x80 >> (x / k))) ? ink : paper;
            }
        }
    f->valid = true;
}

void window_paint_land(WindowFrame* f) {
    if (!land_colours.shown) return;
    const int k = f->scale;
    for (int row = 0; row < f->rows; ++row)
        for (int y = 0; y < 16 * k; ++y) {
            uint32_t* line = f->pixels + (static_cast<long>(row) * 16 * k + y) * f->pitch;
            const int py = row * 8 + y / (2 * k);
            for (int x = 0; x < f->pitch; ++x) {
                if (line[x] != WINDOW_PAPER) continue;
                const int col = x / (8 * k);
                int c = land_colours.cell[row][col];
                if (!c && row < PLANE_ROWS) c = land_colours.pixel[py][x / k];
                if (c) line[x] = LAND_COLOUR_ARGB[c - 1];
            }
        }
}
