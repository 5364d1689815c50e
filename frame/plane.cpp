// Pixel operations on the one-bit plane of the screen model. Every operation clips at the
// plane's edges and tells the hosts to redraw; each first draws the text pixels still waiting,
// so that it sees and changes the plane as the text left it.
#include "frame/plane.h"

#include <cstring>

#include "frame/map_numbers.h"
#include "frame/screen.h"
#include "frame/square_marks.h"
#include "frame/text_history.h"
#include "frame/text_pixels.h"

namespace {

bool on_plane(int x, int y) { return x >= 0 && x < PLANE_W && y >= 0 && y < PLANE_H; }

void apply(PlaneRows& plane, int x, int y, int mode) {
    if (!on_plane(x, y)) return;
    uint8_t& byte = plane[y][x >> 3];
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    if (mode == PLOT_SET) byte |= bit;
    else if (mode == PLOT_TOGGLE) byte ^= bit;
    else byte &= static_cast<uint8_t>(~bit);
}

}  // namespace

void clear_plane() {
    history_note_rows(0, screen.rows - 1, 0, SCREEN_COLS - 1);
    history_rows_cleared(0, SCREEN_MAX_ROWS - 1);
    square_marks_clear();
    map_numbers_clear();
    // Everything goes, the waiting text with it: nothing needs lighting first.
    std::memset(text_pixels_detail::plane_store, 0, sizeof(PlaneRows));
    std::memset(screen.cells, 0, sizeof screen.cells);
    forget_stale_text();
    screen_touch();
}

void plot_pixel(int x, int y, int mode) {
    apply(screen_plane(), x, y, mode);
    screen_touch();
}

// Outside the plane every pixel counts as set, so that a fill stops at the plane's edges.
int16_t test_pixel(int x, int y) {
    const PlaneRows& plane = screen_plane();
    if (!on_plane(x, y)) return 1;
    return (plane[y][x >> 3] & (0x80 >> (x & 7))) != 0;
}

void fill_box(int x1, int y1, int x2, int y2, int mode) {
    PlaneRows& plane = screen_plane();
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) apply(plane, x, y, mode);
    screen_touch();
}

void draw_box(int x1, int y1, int x2, int y2, int mode) {
    PlaneRows& plane = screen_plane();
    for (int x = x1; x <= x2; ++x) {
        apply(plane, x, y1, mode);
        apply(plane, x, y2, mode);
    }
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        apply(plane, x1, y, mode);
        apply(plane, x2, y, mode);
    }
    screen_touch();
}
