// Marks on the strategic map: a country's region filled by a scan-line flood fill, and the
// date header that brings back the bare map with the date and the month's prices.
#include "ui/map_marks.h"

#include <cstdint>

#include "game/game_state.h"
#include "ui/console.h"
#include "ui/picture_file.h"
#include "ui/plane.h"

namespace {

constexpr int MAP_X = 340;  // the map picture's top-left corner on the plane
constexpr int MAP_Y = 40;

// The fill's seeds, reused by every call. When it is full further seeds are dropped, which can
// leave part of a large region unfilled but never lets the fill leave its region.
struct FillStack {
    int16_t x[FILL_STACK_SIZE];
    int16_t y[FILL_STACK_SIZE];
};
FillStack fill_stack;

}  // namespace

void mark_country(int x, int y) {
    fill_stack.x[0] = static_cast<int16_t>(x + MAP_X);
    fill_stack.y[0] = static_cast<int16_t>(y + MAP_Y);
    int count = 1;
    while (count > 0) {
        --count;
        int px = fill_stack.x[count], py = fill_stack.y[count];
        if (test_pixel(px, py)) continue;
        while (!test_pixel(px - 1, py)) --px;
        for (;;) {
            bool right = test_pixel(px + 1, py);
            if ((right || test_pixel(px + 1, py + 1)) && count < FILL_STACK_SIZE &&
                !test_pixel(px, py + 1)) {
                fill_stack.x[count] = static_cast<int16_t>(px);
                fill_stack.y[count] = static_cast<int16_t>(py + 1);
                ++count;
            }
            if ((right || test_pixel(px + 1, py - 1)) && count < FILL_STACK_SIZE &&
                !test_pixel(px, py - 1)) {
                fill_stack.x[count] = static_cast<int16_t>(px);
                fill_stack.y[count] = static_cast<int16_t>(py - 1);
                ++count;
            }
            plot_pixel(px, py, PLOT_SET);
            ++px;
            if (right) break;
        }
    }
}

void draw_date_header() {
    clear_side_panel();
    draw_picture_file(PICTURE_FILE, 0, MAP_X, MAP_Y);
    set_cursor(40, 0);
    con_printf("<%4d年%2d月>", year, month);
    set_cursor(40, 1);
    con_printf("米%2.1f 兵%2.1f", rice_rate, soldier_rate);
    set_cursor(0, 3);
}
