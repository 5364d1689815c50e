// Marks on the strategic map: a country's region filled by a scan-line flood fill, and the
// date header that brings back the bare map with the date and the month's prices.
#include "ui/map_marks.h"

#include <array>
#include <cstdint>

#include "tables/game_state.h"
#include "tables/world.h"
#include "ui/console.h"
#include "ui/picture_file.h"
#include "frame/map_numbers.h"
#include "frame/plane.h"
#include "frame/screen.h"
#include "frame/text_pixels.h"
#include "text/text.h"

// The map's numbers are kept for the hosts, below this layer, one a country.
static_assert(MAP_NUMBER_COUNT == COUNTRY_COUNT, "frame/map_numbers.h must keep one number a country");

namespace {

constexpr int MAP_X = 340;  // the map picture's top-left corner on the plane
constexpr int MAP_Y = 40;

// The text cell of each country's number (its first digit), for the hosts that write the
// numbers as text: inside the country, over or beside the number the picture draws, and
// with a blank cell between two numbers on one row so that they do not read as one.
struct NumberCell {
    int8_t col, row;
};
constexpr NumberCell number_cells[COUNTRY_COUNT] = {
    {75, 6},  {71, 8},  {75, 9},  {71, 10}, {72, 12}, {72, 15}, {67, 10}, {69, 13}, {69, 15}, {66, 15},
    {63, 14}, {66, 8},  {61, 10}, {63, 11}, {62, 13}, {60, 15}, {56, 12}, {58, 16}, {59, 13}, {57, 14},
    {55, 10}, {54, 13}, {51, 12}, {48, 13}, {50, 11}, {46, 12}, {51, 16}, {49, 18}, {47, 17}, {43, 13},
};

// The fill's seeds, reused by every call. When it is full further seeds are dropped, which can
// leave part of a large region unfilled but never lets the fill leave its region.
struct FillStack {
    int16_t x[FILL_STACK_SIZE];
    int16_t y[FILL_STACK_SIZE];
};
FillStack fill_stack;

// The fill reads the plane a row at a time: the rows above and below the line being filled,
// and the line itself, with every pixel outside the plane reading as set (a row outside it
// is this solid one), as test_pixel reads them. The fill settles the waiting text pixels once
// at its start and writes no text, so it need not ask again for every pixel it looks at.
const uint8_t* row_at(const PlaneRows& plane, int y) {
    static const std::array<uint8_t, PLANE_W / 8> solid = [] {
        std::array<uint8_t, PLANE_W / 8> a{};
        a.fill(0xFF);
        return a;
    }();
    return y < 0 || y >= PLANE_H ? solid.data() : plane[y];
}

int lit(const uint8_t* row, int x) {
    if (x < 0 || x >= PLANE_W) return 1;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

void push_seed(int& count, int x, int y) {
    fill_stack.x[count] = static_cast<int16_t>(x);
    fill_stack.y[count] = static_cast<int16_t>(y);
    ++count;
}

}  // namespace

void mark_country(int x, int y) {
    if (plane_unseen) return;
    PlaneRows& plane = screen_plane();
    fill_stack.x[0] = static_cast<int16_t>(x + MAP_X);
    fill_stack.y[0] = static_cast<int16_t>(y + MAP_Y);
    int count = 1;
    bool changed = false;
    while (count > 0) {
        --count;
        int px = fill_stack.x[count], py = fill_stack.y[count];
        const uint8_t* here = row_at(plane, py);
        if (lit(here, px)) continue;
        // An unset pixel lies on the plane: its row is a row of the plane.
        uint8_t* line = plane[py];
        const uint8_t* below = row_at(plane, py + 1);
        const uint8_t* above = row_at(plane, py - 1);
        while (!lit(here, px - 1)) --px;
        for (;;) {
            bool right = lit(here, px + 1);
            if ((right || lit(below, px + 1)) && count < FILL_STACK_SIZE && !lit(below, px)) push_seed(count, px, py + 1);
            if ((right || lit(above, px + 1)) && count < FILL_STACK_SIZE && !lit(above, px)) push_seed(count, px, py - 1);
            line[px >> 3] = static_cast<uint8_t>(line[px >> 3] | (0x80 >> (px & 7)));
            changed = true;
            ++px;
            if (right) break;
        }
    }
    if (changed) screen_touch();
}

int16_t draw_bare_map() { return draw_picture_file(PICTURE_FILE, 0, MAP_X, MAP_Y); }

void map_number_place(int c, int* col, int* row, int* seed_x, int* seed_y) {
    *col = number_cells[c].col;
    *row = number_cells[c].row;
    *seed_x = MAP_X + country_pos[c].x;
    *seed_y = MAP_Y + country_pos[c].y;
}

void draw_date_header() {
    if (screen_unseen) return;
    clear_side_panel();
    if (draw_picture_file(PICTURE_FILE, 0, MAP_X, MAP_Y) == 1)
        for (int c = 0; c < COUNTRY_COUNT; ++c)
            map_number_show(c, number_cells[c].col, number_cells[c].row, MAP_X + country_pos[c].x,
                            MAP_Y + country_pos[c].y);
    set_cursor(40, 0);
    con_printf(tr(T_MAP_DATE), game.year, game.month);
    set_cursor(40, 1);
    con_printf(tr(T_MAP_RATES), game.rice_rate, game.soldier_rate);
    set_cursor(0, 3);
}
