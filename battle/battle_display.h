// The battlefield on the right half of the screen and the battle's text window.
#pragma once
#include <cstdint>

// Pixel position of square (0, 0) and the size of a square.
constexpr int FIELD_LEFT = 376;
constexpr int FIELD_TOP = 58;
constexpr int SQUARE = 16;

void draw_battlefield();
void draw_terrain_cell(int x, int y);
void draw_unit(int side, int j);
// Inverts the square; a second call restores it.
void highlight_square(int x, int y);
void draw_battle_header();
// Clears the text window rows 2 to the last, columns 0-39, and moves the cursor to (0, 2).
void clear_battle_text();
