// The strategic map's country numbers on a character terminal: the picture's own digits are
// finer than braille can show, so each number is written as plain digits in the cells the map
// drawing named (frame/map_numbers.h), reversed when its country is marked (filled).
#pragma once
#include <cstdint>

#include "frame/screen.h"

// True when a number stands at cell (col, row): *cp gets its digit and *style its style.
// `free_cell(col, row)` says whether a cell holds no text of the program's own; a number
// with any of its cells taken by text is left out whole, never shown in part.
bool terminal_map_number_look(const Screen& s, const PlaneRows& pixels, int col, int row,
                              bool (*free_cell)(const Screen&, const PlaneRows&, int, int), uint32_t* cp, uint8_t* style);
