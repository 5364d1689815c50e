// The strategic map's marks and the date header on the right half of the screen.
#pragma once

constexpr int FILL_STACK_SIZE = 2000;  // seeds the map fill can hold at once

// Flood-fills the region of the strategic map that holds (x, y), relative to the map's corner.
void mark_country(int x, int y);
// Clears the right half and shows the map, the date and the month's prices.
void draw_date_header();
