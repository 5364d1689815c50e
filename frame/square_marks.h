// What the battlefield's squares show, told by the code that draws them: the terrain or unit
// picture on each square, the side, and whether the square stands inverted. The plane holds
// the same thing as pixels; a host that draws the screen as text, or that colours the two
// sides, reads this table instead of guessing from pixels. Nothing the game stores or draws
// depends on it.
#pragma once
#include <cstdint>

constexpr int MARK_SQUARES_W = 16;
constexpr int MARK_SQUARES_H = 8;
constexpr int MARK_SQUARE_PIXELS = 16;

struct SquareMark {
    int8_t terrain;      // terrain code last drawn here (0-8), -1 none
    int8_t side;         // side of the unit drawn over it (0 attacker, 1 defender), -1 none
    int8_t unit_type;    // that unit's kind (0 cavalry, 1 foot, 2 gun)
    uint8_t commander;   // 1: the unit carries the commander's bar
    uint8_t inverted;    // 1: the square's pixels stand inverted (a highlight)
};

struct SquareMarks {
    bool shown = false;  // a battlefield stands on the plane
    int left = 0, top = 0;  // pixel of square (0, 0)
    // Where each side's panel (its name and soldiers, two rows) begins, col < 0 when not drawn.
    int label_col[2] = {-1, -1};
    int label_row[2] = {-1, -1};
    SquareMark at[MARK_SQUARES_H][MARK_SQUARES_W];
};

extern SquareMarks square_marks;

// The plane was cleared, or the field left the screen.
void square_marks_clear();
// The frame of a field whose square (0, 0) lies at pixel (left, top) was drawn.
void square_marks_show(int left, int top);
// Text cells col1..col2 x row1..row2 were cleared or moved: a field under them is gone.
void square_marks_forget_cells(int col1, int row1, int col2, int row2);
void mark_square_terrain(int x, int y, int terrain);
void mark_square_unit(int x, int y, int side, int unit_type, bool commander);
void mark_square_toggled(int x, int y);
void mark_side_label(int side, int col, int row);

// The mark of the square under plane pixel (px, py), or null when no field is shown there.
const SquareMark* square_mark_at_pixel(int px, int py);
