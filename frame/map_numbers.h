// Where the strategic map's country numbers stand in text cells, told by the code that draws
// the map. The map picture draws each number in pixels too small for a host that shows pixels
// coarsely (a terminal's braille); such a host reads this table and writes the numbers as
// text instead. Nothing the game stores or draws depends on it.
#pragma once
#include <cstdint>

constexpr int MAP_NUMBER_COUNT = 30;

struct MapNumber {
    int8_t col = -1, row = -1;      // the cell of the number's first digit, col < 0 when not shown
    int16_t seed_x = 0, seed_y = 0;  // plane pixel of the country's seed: set when it is marked
};

struct MapNumbers {
    bool shown = false;  // some number stands on the screen
    int8_t left = 127;   // no number starts left of this column (the text area's clears are
                         // many a month and never reach the map: they are told apart at once)
    MapNumber at[MAP_NUMBER_COUNT];
};

extern MapNumbers map_numbers;

// The plane was cleared, or the map left the screen.
void map_numbers_clear();
// Country c's number (c + 1) now stands at cell (col, row); its seed is plane pixel (x, y).
void map_number_show(int c, int col, int row, int seed_x, int seed_y);
// Text cells col1..col2 x row1..row2 were cleared or moved: the numbers under them are gone.
void map_numbers_forget_cells(int col1, int row1, int col2, int row2);
// How many cells the number of country c takes (its digits).
int map_number_width(int c);
// The country whose number covers cell (col, row), or -1; *digit gets which of its digits.
int map_number_at_cell(int col, int row, int* digit);
