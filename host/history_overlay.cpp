#include "host/history_overlay.h"

#include <cstdio>
#include <cstring>

#include "frame/screen.h"
#include "frame/map_numbers.h"
#include "frame/square_marks.h"
#include "frame/text_history.h"
#include "frame/text_pixels.h"
#include "host/host.h"
#include "host/kept_screen.h"
#include "text/text.h"

namespace {

// The screen as the program left it (no allocation while playing).
KeptScreen kept;

void put_text(int col, int row, const char* text) { screen_put_cells(screen, col, row, text); }

// One page: a heading, then the lines first .. first + page - 1, the newest at the bottom.
void draw_page(int first, int page) {
    std::memset(screen.cells, 0, sizeof screen.cells);
    std::memset(screen_plane(), 0, sizeof(PlaneRows));
    int count = history_count();
    char heading[128];
    if (count == 0) {
        std::snprintf(heading, sizeof heading, "%s", tr(T_HISTORY_EMPTY));
    } else {
        int last = first + page < count ? first + page : count;
        std::snprintf(heading, sizeof heading, tr(T_HISTORY_HEADING),
                      first + 1, last, count);
    }
    put_text(0, 0, heading);
    for (int i = 0; i < page; ++i) {
        const TextCell* line = history_line(first + i);
        if (line) std::memcpy(screen.cells[1 + i], line, sizeof screen.cells[0]);
    }
    // The plane carries the text, as it does for the program's own screens.
    for (int row = 0; row < screen.rows && row < PLANE_ROWS; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) render_cell_pixels(col, row);
    screen.cursor_visible = false;
    screen_touch();
}

bool is_scan(uint16_t key, int scan) { return (key & 0xFF) == 0 && (key >> 8) == scan; }

}  // namespace

bool history_overlay_claims(uint16_t key, uint16_t (*take_key)()) {
    if (key != HISTORY_KEY) return false;
    keep_screen(kept);
    square_marks.shown = false;  // a text host draws no field over the history
    square_marks.label_col[0] = square_marks.label_col[1] = -1;
    map_numbers.shown = false;  // nor the map's numbers
    const int page = screen.rows - 1;
    const int bottom = history_count() > page ? history_count() - page : 0;
    int first = bottom;
    for (;;) {
        draw_page(first, page);
        host_present();
        uint16_t k = take_key();
        if (k == HISTORY_KEY || (k & 0xFF) == 27) break;
        if (is_scan(k, 72)) first -= 1;         // Up
        else if (is_scan(k, 80)) first += 1;    // Down
        else if (is_scan(k, 73)) first -= page;  // PgUp
        else if (is_scan(k, 81)) first += page;  // PgDn
        else if (is_scan(k, 71)) first = 0;      // Home
        else if (is_scan(k, 79)) first = bottom; // End
        if (first < 0) first = 0;
        if (first > bottom) first = bottom;
    }
    give_back_screen(kept);
    host_present();
    return true;
}
