#include "ui/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "files/program_hooks.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "host/host.h"
#include "frame/map_numbers.h"
#include "frame/screen.h"
#include "frame/sjis.h"
#include "frame/square_marks.h"
#include "frame/text_history.h"
#include "frame/text_pixels.h"

namespace {

int pending_lead = -1;  // a Shift-JIS lead byte waiting for its trail byte

// The message area that clear_text_area clears: rows 3 and below, columns 0..40.
constexpr int MESSAGE_TOP = 3, MESSAGE_LAST_COL = 40;

// Before cells first..last of row take the bytes text..end (a run with no line controls):
// when the run starts a new message over the one standing there (it covers that line's
// first character, changes it, and leaves nothing of it when it writes only blanks), the
// old line goes to the history. Typing into a field, moving a picker's arrow or drawing the
// same text again leave nothing.
void note_overwritten(int row, int first, int last, const uint8_t* text, const uint8_t* end) {
    if (!world.modes.console_keeps_overwritten || !screen_notes_kept) return;
    if (row < MESSAGE_TOP || first > MESSAGE_LAST_COL) return;
    const TextCell* r = screen.cells[row];
    int head = -1, tail = -1;
    for (int c = 0; c <= MESSAGE_LAST_COL; ++c) {
        const TextCell& cell = r[c];
        bool ink = cell.kind == CELL_SINGLE ? cell.byte > 0x20
                                            : cell.kind == CELL_LEAD && !(cell.byte == 0x81 && r[c + 1].byte == 0x40);
        if (!ink) continue;
        if (head < 0) head = c;
        tail = cell.kind == CELL_LEAD ? c + 1 : c;
    }
    if (head < first || head > last) return;
    bool same = true, blank = true;
    int c = first;
    for (const uint8_t* p = text; p < end && c < SCREEN_COLS; ++p, ++c) {
        bool lead = sjis_is_lead(*p) && p + 1 < end;
        const uint8_t kind = lead ? CELL_LEAD : CELL_SINGLE;
        if (r[c].byte != *p || r[c].kind != kind) same = false;
        if (lead) {
            if (!(p[0] == 0x81 && p[1] == 0x40)) blank = false;
            ++p, ++c;
            if (c < SCREEN_COLS && r[c].byte != *p) same = false;
        } else if (*p > 0x20) {
            blank = false;
        }
    }
    if (same || (blank && last < tail)) return;
    history_note_rows(row, row, 0, MESSAGE_LAST_COL);
    history_rows_cleared(row, row);  // what comes now is the audience's of the moment
}

// Overwriting one half of a double-byte character leaves the other half broken, showing the
// half glyph it had: a half still waiting to be drawn is drawn before it breaks.
void break_neighbours(int col, int row, int width) {
    TextCell* r = screen.cells[row];
    if (r[col].kind == CELL_TRAIL && col > 0) {
        settle_text_cell(col - 1, row);
        r[col - 1].kind = CELL_BROKEN;
    }
    int last = col + width - 1;
    if (r[last].kind == CELL_LEAD && last + 1 < SCREEN_COLS) {
        settle_text_cell(last + 1, row);
        r[last + 1].kind = CELL_BROKEN;
    }
}

void scroll_screen_up() {
    PlaneRows& plane = screen_plane();  // the pixels move with their rows
    int rows = screen.rows;
    history_note_rows(0, 0, 0, SCREEN_COLS - 1);
    square_marks_forget_cells(0, 0, SCREEN_COLS - 1, rows - 1);
    map_numbers_forget_cells(0, 0, SCREEN_COLS - 1, rows - 1);
    for (int row = 1; row < rows; ++row) history_row_moved(row, row - 1);
    history_rows_cleared(rows - 1, rows - 1);
    std::memmove(screen.cells[0], screen.cells[1], sizeof(TextCell) * SCREEN_COLS * (rows - 1));
    std::memset(screen.cells[rows - 1], 0, sizeof(TextCell) * SCREEN_COLS);
    std::memmove(plane[0], plane[8], sizeof plane[0] * (PLANE_H - 8));
    std::memset(plane[PLANE_H - 8], 0, sizeof plane[0] * 8);
    if (rows > PLANE_ROWS)  // the row that moved onto the plane from below lights its pixels
        for (int col = 0; col < SCREEN_COLS; ++col) render_cell_pixels(col, PLANE_ROWS - 1);
}

void new_line() {
    screen.cursor_col = 0;
    if (screen.cursor_row >= screen.rows - 1) scroll_screen_up();
    else ++screen.cursor_row;
}

void put_single(uint8_t b) {
    if (screen.cursor_col >= SCREEN_COLS) new_line();
    int col = screen.cursor_col, row = screen.cursor_row;
    note_overwritten(row, col, col, &b, &b + 1);
    history_row_written(row);
    break_neighbours(col, row, 1);
    screen.cells[row][col] = TextCell{b, CELL_SINGLE};
    mark_text_stale(col, row);
    ++screen.cursor_col;
}

void put_double(uint8_t lead, uint8_t trail) {
    if (screen.cursor_col >= SCREEN_COLS - 1) {
        if (screen.cursor_col == SCREEN_COLS - 1) put_single(' ');
        new_line();
    }
    int col = screen.cursor_col, row = screen.cursor_row;
    const uint8_t pair[2] = {lead, trail};
    note_overwritten(row, col, col + 1, pair, pair + 2);
    history_row_written(row);
    break_neighbours(col, row, 2);
    screen.cells[row][col] = TextCell{lead, CELL_LEAD};
    screen.cells[row][col + 1] = TextCell{trail, CELL_TRAIL};
    mark_text_stale(col, row);
    mark_text_stale(col + 1, row);
    screen.cursor_col += 2;
}

// Zeroes a short span of bytes eight at a time: a window clear zeroes ten short spans a row,
// and a string instruction's start-up would cost more than the stores.
void zero_span(uint8_t* p, int n) {
    const uint64_t zero = 0;
    int k = 0;
    for (; k + 8 <= n; k += 8) std::memcpy(p + k, &zero, 8);
    for (; k < n; ++k) p[k] = 0;
}

void clear_window_cells(int col1, int row1, int col2, int row2) {
    if (row2 >= screen.rows) row2 = screen.rows - 1;
    if (col2 >= SCREEN_COLS) col2 = SCREEN_COLS - 1;
    if (row1 < 0) row1 = 0;
    if (col1 < 0) col1 = 0;
    if (col1 == 0 && col2 >= MESSAGE_LAST_COL) history_rows_cleared(row1, row2);
    for (int row = row1; row <= row2; ++row) {
        break_neighbours(col1, row, col2 - col1 + 1);
        if (col2 < col1) continue;
        zero_span(reinterpret_cast<uint8_t*>(&screen.cells[row][col1]), static_cast<int>(sizeof(TextCell)) * (col2 - col1 + 1));
        if (row < PLANE_ROWS) {
            // The cleared cells wait for nothing any more, so their pixels are cleared as they
            // stand, without lighting the text first only to clear it.
            drop_text_stale_span(col1, col2, row);
            for (int y = 0; y < 8; ++y)
                zero_span(&text_pixels_detail::plane_store[row * 8 + y][col1], col2 - col1 + 1);
        }
    }
    screen_touch();
}

// What a window clear takes from the screen: its lines go to the history, a battlefield and
// the map's numbers under it go from the hosts' view. The right half alone holds the date,
// the map and the status panels, redrawn many times a month with what is true now: only the
// text that was said is worth reading again.
void clear_window(int col1, int row1, int col2, int row2) {
    if (screen_unseen) return;
    if (col1 < SCREEN_COLS / 2) history_note_rows(row1, row2, col1, col2);
    square_marks_forget_cells(col1, row1, col2, row2);
    map_numbers_forget_cells(col1, row1, col2, row2);
    clear_window_cells(col1, row1, col2, row2);
}

// Copies row src of columns [col1, col2] onto row dst, text and pixels.
void move_window_row(int src, int dst, int col1, int col2) {
    if (screen_unseen) return;
    // A double-byte character across the window's edge keeps only the half inside: the half
    // left behind, and the half carried along without its partner, both show as broken.
    break_neighbours(col1, dst, col2 - col1 + 1);
    PlaneRows& plane = screen_plane();
    for (int col = col1; col <= col2; ++col) {
        screen.cells[dst][col] = screen.cells[src][col];
        if (dst < PLANE_ROWS) {
            for (int y = 0; y < 8; ++y)
                plane[dst * 8 + y][col] = src < PLANE_ROWS ? plane[src * 8 + y][col] : 0;
            if (src >= PLANE_ROWS) render_cell_pixels(col, dst);
        }
    }
    if (col1 == 0) history_row_moved(src, dst);
    TextCell* d = screen.cells[dst];
    if (d[col1].kind == CELL_TRAIL) d[col1].kind = CELL_BROKEN;
    if (d[col2].kind == CELL_LEAD) d[col2].kind = CELL_BROKEN;
}

}  // namespace

int16_t read_char() {
    for (;;) {
        uint16_t k = host_take_key();
        if (k & 0xFF) return static_cast<int16_t>(k & 0xFF);
        if (k >> 8) return static_cast<int16_t>(k >> 8);
    }
}

uint16_t read_key() { return host_take_key(); }
uint16_t peek_key() { return host_peek_key(); }
void flush_keys() { host_flush_keys(); }

int16_t query_last_row() { return static_cast<int16_t>(screen.rows - 1); }

void show_cursor() {
    screen.cursor_visible = true;
    screen_touch();
}

void hide_cursor() {
    screen.cursor_visible = false;
    screen_touch();
}

void set_cursor(int col, int row) {
    if (col < 0) col = 0;
    if (col > SCREEN_COLS - 1) col = SCREEN_COLS - 1;
    if (row < 0) row = 0;
    if (row > screen.rows - 1) row = screen.rows - 1;
    pending_lead = -1;
    screen.cursor_col = col;
    screen.cursor_row = row;
    screen_touch();
}

void con_putc(uint8_t b) {
    if (screen_unseen) return;
    if (pending_lead >= 0) {
        uint8_t lead = static_cast<uint8_t>(pending_lead);
        pending_lead = -1;
        if (sjis_is_trail(b)) {
            put_double(lead, b);
            screen_touch();
            return;
        }
        put_single('?');  // a lead byte without its trail
    }
    switch (b) {
        case '\n': new_line(); break;
        case '\r': screen.cursor_col = 0; break;
        case '\b':
            if (screen.cursor_col > 0) --screen.cursor_col;
            break;
        default:
            if (sjis_is_lead(b)) pending_lead = b;
            else if (b >= 0x20) put_single(b);
            break;
    }
    screen_touch();
}

namespace {

// Writes characters that all fit on the cursor's row, leaving the cells, their pixels and
// their waiting marks as put_single and put_double would, one character after another: the
// text of a screen is mostly such runs.
//
// A double-byte character's halves always stand together (every write, clear and move
// breaks a pair it splits), so inside the run a half left behind can only be the run's own
// next cell, which it overwrites anyway: only the cells just outside the run can be left
// broken, and they are settled before anything is written, as the first and the last
// character would settle them.
void put_run(const uint8_t* p, const uint8_t* end) {
    using namespace text_pixels_detail;
    const int row = screen.cursor_row;
    const int first = screen.cursor_col;
    const int last = first + static_cast<int>(end - p) - 1;
    note_overwritten(row, first, last, p, end);
    history_row_written(row);
    TextCell* const r = screen.cells[row];
    if (r[first].kind == CELL_TRAIL && first > 0) {
        settle_text_cell(first - 1, row);
        r[first - 1].kind = CELL_BROKEN;
    }
    if (r[last].kind == CELL_LEAD && last + 1 < SCREEN_COLS) {
        settle_text_cell(last + 1, row);
        r[last + 1].kind = CELL_BROKEN;
    }
    TextCell* cell = r + first;
    while (p < end) {
        if (sjis_is_lead(*p)) {
            cell[0] = TextCell{p[0], CELL_LEAD};
            cell[1] = TextCell{p[1], CELL_TRAIL};
            cell += 2;
            p += 2;
        } else {
            *cell++ = TextCell{*p++, CELL_SINGLE};
        }
    }
    screen.cursor_col = last + 1;
    if (row >= PLANE_ROWS) return;
    uint8_t* const state = cell_state[row];
    int listed = waiting_count;
    for (int c = first; c <= last; ++c) {
        if (state[c] == WAITING) continue;  // rewritten before its pixels were drawn: the common case
        if (state[c] == NOT_LISTED) waiting[listed++] = static_cast<uint16_t>(row * SCREEN_COLS + c);
        state[c] = WAITING;
    }
    waiting_count = listed;
    row_listed[row] = true;
    text_pixels_stale = true;
}

}  // namespace

void con_print(const char* text) {
    if (screen_unseen) return;
    // Runs of printable characters that fit on the row go straight to their cells; the rest
    // (line controls, a lead byte waiting for its trail, a character at the row's end) take
    // con_putc's way.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    bool wrote = false;
    while (*p) {
        if (pending_lead < 0) {
            const uint8_t* q = p;
            int room = SCREEN_COLS - screen.cursor_col;
            for (;;) {
                uint8_t b = *q;
                if (b < 0x20) break;
                if (!sjis_is_lead(b)) {
                    if (room < 1) break;
                    q += 1;
                    room -= 1;
                } else {
                    if (room < 2 || !sjis_is_trail(q[1])) break;
                    q += 2;
                    room -= 2;
                }
            }
            if (q != p) {
                put_run(p, q);
                p = q;
                wrote = true;
                continue;
            }
        }
        con_putc(*p++);
    }
    if (wrote) screen_touch();
}

void con_printf(const char* fmt, ...) {
    if (screen_unseen) return;  // nor is the text made
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    con_print(buf);
}

void write_at(int col, int row, const char* text) {
    set_cursor(col, row);
    con_print(text);
}

void history_tells(int rows, const char* fmt, ...) {
    if (!screen_notes_kept) return;
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    history_rows_told(screen.cursor_row - rows + 1, screen.cursor_row, buf);
}

void clear_text_area() {
    clear_window(0, 3, 40, screen.rows - 1);
    set_cursor(0, 3);
}

void clear_side_panel() { clear_window(40, 0, 79, screen.rows - 1); }

void clear_rows(int last) { clear_window(0, 0, 79, last); }

void scroll_rows_up(int last) {
    if (screen_unseen) return;
    if (last >= screen.rows) last = screen.rows - 1;
    history_note_rows(3, 3, 0, 55);
    square_marks_forget_cells(0, 3, 55, last);
    map_numbers_forget_cells(0, 3, 55, last);
    for (int row = 3; row < last; ++row) move_window_row(row + 1, row, 0, 55);
    clear_window(0, last, 55, last);
}

void scroll_rows_down(int last) {
    if (screen_unseen) return;
    if (last >= screen.rows) last = screen.rows - 1;
    history_note_rows(last, last, 0, 55);
    square_marks_forget_cells(0, 3, 55, last);
    map_numbers_forget_cells(0, 3, 55, last);
    for (int row = last; row > 3; --row) move_window_row(row - 1, row, 0, 55);
    clear_window(0, 3, 55, 3);
}

void wait_ticks(int n) {
    if (n < 1) n = 1;
    host_wait_ticks(n);
}

void wait_message() {
    // Computer-only play has nobody to press a key.
    if (world.modes.message_waits_for_key && !game.computer_only_play) host_wait_for_any_key();
    else wait_ticks(game.message_delay);
}

void beep(int divisor, int ticks) { host_beep(divisor, ticks < 1 ? 1 : ticks); }

uint32_t tick_count() { return host_ticks(); }

void end_program(int status) {
    if (hooks.end_program) hooks.end_program(&status);
    host_exit(status);
}
