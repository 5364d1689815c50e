/*
 * Turns the tail of the shared message history into either a Screen to draw or UTF-8 text. Both
 * paths read the history afresh and keep nothing between calls. A caller can compare
 * message_log_version, the history's own version, to know when to ask again.
 */
#include "host/message_log.h"

#include <cstring>

#include "frame/sjis.h"
#include "frame/text_history.h"

namespace {

void put_text(Screen* s, int col, int row, const char* text) { screen_put_cells(*s, col, row, text); }

}  // namespace

void message_log_fill(Screen* s, int rows, const char* heading) {
    if (rows < 1) rows = 1;
    if (rows > SCREEN_MAX_ROWS) rows = SCREEN_MAX_ROWS;
    std::memset(s->cells, 0, sizeof s->cells);
    s->rows = rows;
    s->cursor_visible = false;
    put_text(s, 0, 0, heading);
    const int count = history_count();
    const int lines = rows - 1;
    for (int i = 0; i < lines; ++i) {
        // The newest line lands on the bottom row: with rows 7 and count 2 the index starts at 2 -
        // 6 = -4, and a null line leaves its row zeroed.
        const TextCell* line = history_line(count - lines + i);
        if (line) std::memcpy(s->cells[1 + i], line, sizeof s->cells[0]);
    }
    ++s->version;
}

uint32_t message_log_version() { return history_version(); }

int message_log_utf8(int n, char* out, int cap) {
    if (cap < 1) return 0;
    int used = 0;
    const int count = history_count();
    if (n > count) n = count;
    for (int i = count - n; i < count; ++i) {
        const TextCell* line = history_line(i);
        int line_start = used, last_nonblank = used;
        for (int col = 0; col < SCREEN_COLS && line; ++col) {
            const TextCell& c = line[col];
            uint32_t cp = ' ';
            if (c.kind == CELL_SINGLE) {
                cp = c.byte < 0x20 ? ' ' : sjis_to_unicode(c.byte);
            } else if (c.kind == CELL_LEAD && col + 1 < SCREEN_COLS && line[col + 1].kind == CELL_TRAIL) {
                cp = sjis_to_unicode(static_cast<uint16_t>(c.byte << 8 | line[col + 1].byte));
            } else if (c.kind == CELL_TRAIL) {
                continue;
            }
            if (cp == 0) cp = '?';
            char buf[4];
            int k = utf8_encode(cp, buf);
            // Two bytes stay reserved for the newline and the final zero, so no character is split
            // and out[used] stays within cap.
            if (used + k + 2 > cap) break;
            std::memcpy(out + used, buf, static_cast<size_t>(k));
            used += k;
            if (cp != ' ') last_nonblank = used;
        }
        // Drops trailing blanks by rewinding; an all-blank row becomes a bare newline.
        used = last_nonblank > line_start ? last_nonblank : line_start;
        if (used + 2 > cap) break;
        out[used++] = '\n';
    }
    out[used] = 0;
    return used;
}
