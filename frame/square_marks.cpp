/*
 * Records what is drawn on each battlefield square in one shared table and finds a square again
 * from a pixel. square_marks_show must come before the marks of a field, because it empties every
 * square. Terrain then resets its square, a unit is laid over it, and toggles flip the highlight.
 * Lookups give null until a field is shown.
 */
#include "frame/square_marks.h"

#include <cstring>

#include "frame/screen.h"

SquareMarks square_marks;

namespace {

bool on_squares(int x, int y) { return x >= 0 && x < MARK_SQUARES_W && y >= 0 && y < MARK_SQUARES_H; }

}  // namespace

void square_marks_clear() {
    // The labels are tested too, since mark_side_label sets them without regard to shown.
    if (!square_marks.shown && square_marks.label_col[0] < 0 && square_marks.label_col[1] < 0) return;
    square_marks = SquareMarks{};
    std::memset(square_marks.at, 0, sizeof square_marks.at);
}

void square_marks_show(int left, int top) {
    if (!screen_notes_kept) return;
    square_marks.shown = true;
    square_marks.left = left;
    square_marks.top = top;
    // A cleared table holds zeros, and 0 is a real terrain and side, so each square is set to -1
    // here.
    for (auto& row : square_marks.at)
        for (SquareMark& m : row) m = SquareMark{-1, -1, 0, 0, 0};
}

void square_marks_forget_cells(int col1, int row1, int col2, int row2) {
    if (!square_marks.shown) return;
    // The field with its frame, in text cells.
    const int left = square_marks.left - 1, top = square_marks.top - 1;
    // The frame's far edge, one pixel past the last square: with left at 16, the squares end at
    // 271 and this is 272.
    const int right = square_marks.left + MARK_SQUARES_W * MARK_SQUARE_PIXELS;
    const int bottom = square_marks.top + MARK_SQUARES_H * MARK_SQUARE_PIXELS;
    // Touching the frame is enough to drop the whole table, labels included.
    if (col2 * 8 + 7 < left || col1 * 8 > right || row2 * 8 + 7 < top || row1 * 8 > bottom) return;
    square_marks_clear();
}

void mark_square_terrain(int x, int y, int terrain) {
    if (!on_squares(x, y)) return;
    square_marks.at[y][x] = SquareMark{static_cast<int8_t>(terrain), -1, 0, 0, 0};
}

void mark_square_unit(int x, int y, int side, int unit_type, bool commander) {
    if (!on_squares(x, y)) return;
    // The terrain under the unit is kept.
    SquareMark& m = square_marks.at[y][x];
    m.side = static_cast<int8_t>(side);
    m.unit_type = static_cast<int8_t>(unit_type);
    m.commander = commander;
    m.inverted = 0;  // the picture replaced every pixel, an inversion too
}

void mark_square_toggled(int x, int y) {
    if (!on_squares(x, y)) return;
    square_marks.at[y][x].inverted ^= 1;
}

void mark_side_label(int side, int col, int row) {
    if (side < 0 || side > 1) return;
    square_marks.label_col[side] = col;
    square_marks.label_row[side] = row;
}

const SquareMark* square_mark_at_pixel(int px, int py) {
    if (!square_marks.shown) return nullptr;
    int dx = px - square_marks.left, dy = py - square_marks.top;
    // Tested before dividing, because division rounds toward zero: -5 / 16 is 0 and would pass for
    // the first square.
    if (dx < 0 || dy < 0) return nullptr;
    int x = dx / MARK_SQUARE_PIXELS, y = dy / MARK_SQUARE_PIXELS;
    if (!on_squares(x, y)) return nullptr;
    return &square_marks.at[y][x];
}
