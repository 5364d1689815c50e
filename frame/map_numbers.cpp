/*
 * Keeps one shared table of number positions, in which a slot with a negative col is empty.
 * Showing a number fills its slot, sets the shown flag and lowers left. Clears and lookups test
 * shown first, and forgetting cells also tests left, so calls that cannot matter end without a
 * scan.
 */
#include "frame/map_numbers.h"

#include "frame/screen.h"

MapNumbers map_numbers;

void map_numbers_clear() {
    if (!map_numbers.shown) return;
    map_numbers = MapNumbers{};
}

void map_number_show(int c, int col, int row, int seed_x, int seed_y) {
    if (c < 0 || c >= MAP_NUMBER_COUNT || !screen_notes_kept) return;
    map_numbers.at[c] = MapNumber{static_cast<int8_t>(col), static_cast<int8_t>(row), static_cast<int16_t>(seed_x),
                                  static_cast<int16_t>(seed_y)};
    map_numbers.shown = true;
    if (col < map_numbers.left) map_numbers.left = static_cast<int8_t>(col);
}

void map_numbers_forget_cells(int col1, int row1, int col2, int row2) {
    if (!map_numbers.shown || col2 < map_numbers.left) return;
    bool any = false;
    for (int c = 0; c < MAP_NUMBER_COUNT; ++c) {
        MapNumber& m = map_numbers.at[c];
        if (m.col < 0) continue;
        // Tests the whole width: country 9's "10" at column 20 also covers 21, so clearing from
        // column 21 on removes it.
        if (m.row >= row1 && m.row <= row2 && m.col + map_number_width(c) - 1 >= col1 && m.col <= col2) m = MapNumber{};
        else any = true;
    }
    // left is not raised again: a bound that is too low costs a scan but misses no number.
    map_numbers.shown = any;
}

int map_number_width(int c) { return c + 1 >= 10 ? 2 : 1; }

int map_number_at_cell(int col, int row, int* digit) {
    if (!map_numbers.shown) return -1;
    for (int c = 0; c < MAP_NUMBER_COUNT; ++c) {
        const MapNumber& m = map_numbers.at[c];
        if (m.col < 0 || m.row != row || col < m.col || col >= m.col + map_number_width(c)) continue;
        *digit = col - m.col;
        return c;
    }
    return -1;
}
