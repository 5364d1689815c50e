/*
 * Draws the glyphs of text cells into the plane late, from a list of the cells waiting for it.
 * Marking a cell lists it and sets it WAITING; render_stale_text walks the list, draws what still
 * waits and empties it. Clearing or settling a cell in between only changes its state, so its
 * entry stays until that walk.
 */
#include "frame/text_pixels.h"

#include "frame/sjis.h"

bool text_pixels_stale = false;

// A cell's place in the waiting list: not listed, listed and waiting, or listed but cleared
// since (its entry is skipped). A cell is listed once at most, so the list cannot overflow.
namespace text_pixels_detail {
PlaneRows plane_store;
uint8_t cell_state[PLANE_ROWS][SCREEN_COLS];
bool row_listed[PLANE_ROWS];
uint16_t waiting[PLANE_ROWS * SCREEN_COLS];
int waiting_count = 0;
}  // namespace text_pixels_detail

using namespace text_pixels_detail;

void render_cell_pixels(int col, int row) {
    if (row < 0 || row >= PLANE_ROWS) return;
    const TextCell& c = screen.cells[row][col];
    uint8_t rows8[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // A cell of none of these kinds leaves rows8 all zero, which blanks its eight plane bytes.
    if (c.kind == CELL_SINGLE) sjis_glyph8(c.byte, 0, rows8);
    else if (c.kind == CELL_LEAD) sjis_glyph8(screen_char_at(col, row), 0, rows8);
    else if (c.kind == CELL_TRAIL) sjis_glyph8(screen_char_at(col - 1, row), 1, rows8);
    else if (c.kind == CELL_BROKEN) return;  // keeps whatever half it showed
    for (int y = 0; y < 8; ++y) plane_store[row * 8 + y][col] = rows8[y];
}

void drop_text_stale_span(int col1, int col2, int row) {
    if (row < 0 || row >= PLANE_ROWS || !row_listed[row]) return;
    uint8_t* s = cell_state[row];
    for (int col = col1; col <= col2; ++col)
        if (s[col] == WAITING) s[col] = CLEARED;
}

void settle_text_cell(int col, int row) {
    if (row < 0 || row >= PLANE_ROWS) return;
    uint8_t& s = cell_state[row][col];
    if (s != WAITING) return;
    // The entry is still in the list, so the state becomes CLEARED: with NOT_LISTED, a later mark
    // would list the cell twice.
    s = CLEARED;
    render_cell_pixels(col, row);
}

void render_stale_text() {
    if (plane_unseen) {
        forget_stale_text();
        return;
    }
    for (int k = 0; k < waiting_count; ++k) {
        // With 80 columns, entry 165 is row 2, column 5.
        int row = waiting[k] / SCREEN_COLS, col = waiting[k] % SCREEN_COLS;
        uint8_t& s = cell_state[row][col];
        if (s == WAITING) render_cell_pixels(col, row);
        s = NOT_LISTED;
        row_listed[row] = false;
    }
    waiting_count = 0;
    text_pixels_stale = false;
}

void forget_stale_text() {
    for (int k = 0; k < waiting_count; ++k) {
        cell_state[waiting[k] / SCREEN_COLS][waiting[k] % SCREEN_COLS] = NOT_LISTED;
        row_listed[waiting[k] / SCREEN_COLS] = false;
    }
    waiting_count = 0;
    text_pixels_stale = false;
}
