/*
 * Holds the one shared screen and its flags, and turns its text cells into characters and back.
 * screen_put_cells splits Shift-JIS text into single, lead and trail cells; screen_char_at joins a
 * pair again, and screen_row_utf8 uses that to give a row as text.
 */
#include "frame/screen.h"

#include <cstring>

#include "frame/map_numbers.h"
#include "frame/sjis.h"
#include "frame/square_marks.h"
#include "frame/text_pixels.h"

Screen screen;
bool screen_notes_kept = true;
bool plane_unseen = false;
bool screen_unseen = false;

void screen_reset(int rows) {
    if (rows < 25) rows = 25;
    if (rows > SCREEN_MAX_ROWS) rows = SCREEN_MAX_ROWS;
    screen_unseen = false;
    std::memset(screen.cells, 0, sizeof screen.cells);
    std::memset(text_pixels_detail::plane_store, 0, sizeof(PlaneRows));
    // Text still waiting to be drawn belongs to the old screen and would otherwise light pixels on
    // the cleared plane.
    forget_stale_text();
    square_marks_clear();
    map_numbers_clear();
    screen.rows = rows;
    screen.cursor_col = 0;
    screen.cursor_row = 0;
    screen.cursor_visible = false;
    screen_touch();
}

uint16_t screen_char_at(int col, int row) {
    if (col < 0 || col >= SCREEN_COLS || row < 0 || row >= screen.rows) return 0;
    const TextCell& c = screen.cells[row][col];
    if (c.kind == CELL_SINGLE) return c.byte;
    // A lead byte 0x88 followed by 0x9F gives 0x889F. Trail, broken and empty cells give 0.
    if (c.kind == CELL_LEAD && col + 1 < SCREEN_COLS)
        return static_cast<uint16_t>(c.byte << 8 | screen.cells[row][col + 1].byte);
    return 0;
}

int screen_row_utf8(int row, char* out, int cap) {
    int o = 0, last_nonblank = 0;
    if (cap <= 0) return 0;
    for (int col = 0; col < SCREEN_COLS; ++col) {
        const TextCell& c = screen.cells[row][col];
        uint32_t cp = ' ';
        if (c.kind == CELL_SINGLE) {
            cp = c.byte < 0x20 ? ' ' : sjis_to_unicode(c.byte);
            if (cp == 0) cp = '?';
        } else if (c.kind == CELL_LEAD) {
            cp = sjis_to_unicode(screen_char_at(col, row));
            if (cp == 0) cp = '?';
        } else if (c.kind == CELL_TRAIL) {
            continue;  // a double-byte character stands once, in its first cell
        }
        char buf[4];
        int n = utf8_encode(cp, buf);
        // Stops while one byte is still free for the closing zero, and never splits a character.
        if (o + n >= cap) break;
        std::memcpy(out + o, buf, n);
        o += n;
        if (cp != ' ') last_nonblank = o;
    }
    // Cutting after the last character that is no blank drops the trailing blanks but keeps those
    // between words.
    out[last_nonblank] = 0;
    return last_nonblank;
}

void screen_put_cells(Screen& s, int col, int row, const char* text) {
    if (row < 0 || row >= SCREEN_MAX_ROWS) return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    TextCell* r = s.cells[row];
    while (*p && col < SCREEN_COLS) {
        if (sjis_is_lead(p[0]) && sjis_is_trail(p[1])) {
            // A pair that would cross the right edge is left out whole, so no lead cell stands
            // without its trail.
            if (col + 1 >= SCREEN_COLS) break;
            r[col] = TextCell{p[0], CELL_LEAD};
            r[col + 1] = TextCell{p[1], CELL_TRAIL};
            col += 2;
            p += 2;
        } else {
            r[col++] = TextCell{*p++, CELL_SINGLE};
        }
    }
}
