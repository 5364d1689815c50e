// The strategic map's marks and the date header on the right half of the screen.
#pragma once
#include <cstdint>

constexpr int FILL_STACK_SIZE = 2000;  // seeds the map fill can hold at once

// Flood-fills the region of the strategic map that holds (x, y), relative to the map's corner.
void mark_country(int x, int y);
// Clears the right half and shows the map, the date and the month's prices.
void draw_date_header();
// For the hosts' land view: ORs the bare map into the plane at its place (1 when drawn), and
// tells where country c's number and its seed stand (a text cell, a plane pixel).
int16_t draw_bare_map();
void map_number_place(int c, int* col, int* row, int* seed_x, int* seed_y);
