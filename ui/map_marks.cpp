// Marks on the strategic map: a country's region filled by a scan-line flood fill, and the
// date header that brings back the bare map with the date and the month's prices.
#include "ui/map_marks.h"

#include <cstdint>

#include "game/game_state.h"
#include "ui/console.h"
#include "ui/picture_file.h"
#include "ui/plane.h"
#include "ui/screen.h"
#include "ui/text_pixels.h"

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

// The fill's own pixel test and plot, as test_pixel and plot_pixel do them: the fill settles
// the waiting text pixels once at its start and writes no text, so it need not ask again for
// every pixel it looks at.
int16_t lit(int x, int y) {
    if (x < 0 || x >= PLANE_W || y < 0 || y >= PLANE_H) return 1;
    return (screen.plane[y][x >> 3] & (0x80 >> (x & 7))) != 0;
}

void light(int x, int y) {
    if (x >= 0 && x < PLANE_W && y >= 0 && y < PLANE_H)
        screen.plane[y][x >> 3] = static_cast<uint8_t>(screen.plane[y][x >> 3] | (0x80 >> (x & 7)));
    screen_touch();
}

}  // namespace

void mark_country(int x, int y) {
    settle_text_pixels();
    fill_stack.x[0] = static_cast<int16_t>(x + MAP_X);
    fill_stack.y[0] = static_cast<int16_t>(y + MAP_Y);
    int count = 1;
    while (count > 0) {
        --count;
        int px = fill_stack.x[count], py = fill_stack.y[count];
        if (lit(px, py)) continue;
        while (!lit(px - 1, py)) --px;
        for (;;) {
            bool right = lit(px + 1, py);
            if ((right || lit(px + 1, py + 1)) && count < FILL_STACK_SIZE &&
                !lit(px, py + 1)) {
                fill_stack.x[count] = static_cast<int16_t>(px);
                fill_stack.y[count] = static_cast<int16_t>(py + 1);
                ++count;
            }
            if ((right || lit(px + 1, py - 1)) && count < FILL_STACK_SIZE &&
                !lit(px, py - 1)) {
                fill_stack.x[count] = static_cast<int16_t>(px);
                fill_stack.y[count] = static_cast<int16_t>(py - 1);
                ++count;
            }
            light(px, py);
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
