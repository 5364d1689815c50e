#include "host/terminal_render.h"

#include <algorithm>
#include <cstdio>

#include "frame/sjis.h"
#include "host/land_view.h"
#include "host/terminal_battlefield.h"
#include "host/terminal_map_numbers.h"

namespace {

constexpr uint32_t GETA = 0x3013;  // stands for a double-byte code without a character

struct Out {
    char* p;
    int cap;
    int len = 0;
    void put(const char* s, int n) {
        if (len + n > cap) n = cap - len;
        for (int i = 0; i < n; ++i) p[len + i] = s[i];
        len += n;
    }
    void puts(const char* s) {
        int n = 0;
        while (s[n]) ++n;
        put(s, n);
    }
    void putc(char c) { put(&c, 1); }
    void code_point(uint32_t cp) {
        char b[4];
        put(b, utf8_encode(cp, b));
    }
    void number(int v) {
        char b[12];
        int n = std::snprintf(b, sizeof b, "%d", v);
        put(b, n);
    }
};

// Writes the character of column col; returns the column the terminal's cursor then stands
// at, -1 after a character other than ASCII, whose width the terminal may see otherwise.
int put_char(Out& o, uint32_t w, int col) {
    if (w < 0x80) {
        o.putc(static_cast<char>(w));
        return col + 1;
    }
    o.code_point(w);
    return -1;
}

bool is_blank_text(const TextCell& c) { return c.kind == CELL_SINGLE && (c.byte == ' ' || c.byte == 0); }

uint32_t pixels_char(const PlaneRows& pixels, int col, int row) {
    if (row >= PLANE_ROWS) return ' ';
    uint8_t rows8[8];
    for (int y = 0; y < 8; ++y) rows8[y] = pixels[row * 8 + y][col];
    uint32_t b = braille_for_pixels(rows8);
    return b == 0x2800 ? ' ' : b;
}

}  // namespace

uint32_t braille_for_pixels(const uint8_t rows[8]) {
    // Dot numbers by position: left column 1,2,3,7 and right column 4,5,6,8, top to bottom.
    static const uint8_t dot_bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    uint32_t dots = 0;
    for (int band = 0; band < 4; ++band) {
        for (int half = 0; half < 2; ++half) {
            int lit = 0;
            for (int y = band * 2; y < band * 2 + 2; ++y) {
                uint8_t nibble = half == 0 ? rows[y] >> 4 : rows[y] & 0x0F;
                lit += __builtin_popcount(nibble);
            }
            if (lit >= 2) dots |= dot_bit[band][half];
        }
    }
    return 0x2800 + dots;
}

bool terminal_sure_wide(uint32_t cp) {
    return (cp >= 0x3000 && cp <= 0x303E) ||  // ideographic space, punctuation, brackets
           (cp >= 0x3041 && cp <= 0x3096) ||  // hiragana
           (cp >= 0x30A1 && cp <= 0x30FA) ||  // katakana
           (cp >= 0x30FC && cp <= 0x30FE) ||  // long vowel and repeat marks (not the middle dot)
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // kanji
           (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF01 && cp <= 0xFF60) ||  // full-width forms
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

uint32_t terminal_cell_char(const Screen& s, const PlaneRows& pixels, int col, int row) {
    const TextCell& c = s.cells[row][col];
    switch (c.kind) {
    case CELL_SINGLE: {
        if (is_blank_text(c)) return pixels_char(pixels, col, row);
        uint32_t cp = sjis_to_unicode(c.byte);
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xFF61) || cp > 0xFF9F) return ' ';
        return cp;
    }
    case CELL_LEAD: {
        if (col + 1 >= SCREEN_COLS || s.cells[row][col + 1].kind != CELL_TRAIL) return ' ';
        uint16_t code = static_cast<uint16_t>(c.byte << 8 | s.cells[row][col + 1].byte);
        if (code == 0x8140) return pixels_char(pixels, col, row);  // a full-width blank: two blanks
        uint32_t cp = sjis_to_unicode(code);
        return cp ? cp : GETA;
    }
    case CELL_TRAIL: {
        if (col == 0 || s.cells[row][col - 1].kind != CELL_LEAD) return ' ';
        uint16_t code = static_cast<uint16_t>(s.cells[row][col - 1].byte << 8 | c.byte);
        if (code == 0x8140) return pixels_char(pixels, col, row);
        return TERM_RIGHT_HALF;
    }
    case CELL_BROKEN: return ' ';
    default: return pixels_char(pixels, col, row);
    }
}

namespace {

// A cell that holds no text of the program's own, only pixels (or nothing).
bool holds_no_text(const Screen& s, const PlaneRows& pixels, int col, int row) {
    if (col < 0 || col >= SCREEN_COLS) return false;
    uint32_t cp = terminal_cell_char(s, pixels, col, row);
    return cp == ' ' || (cp >= 0x2800 && cp <= 0x28FF);
}

}  // namespace

uint32_t terminal_cell_look(const Screen& s, const PlaneRows& pixels, int col, int row, uint8_t* style) {
    uint32_t cp = 0;
    if (terminal_field_look(s, pixels, col, row, holds_no_text, &cp, style)) return cp;
    if (terminal_map_number_look(s, pixels, col, row, holds_no_text, &cp, style)) return cp;
    cp = terminal_cell_char(s, pixels, col, row);
    *style = TSTYLE_PLAIN;
    if (land_colours.shown && land_colours.cell[row][col]) {  // the land view's clan colours
        *style = static_cast<uint8_t>(TSTYLE_CLAN + land_colours.cell[row][col] - 1);
        return cp;
    }
    if (cp == TERM_RIGHT_HALF && col > 0) *style = terminal_text_style(col - 1, row);
    else if (cp != ' ' && (cp < 0x2800 || cp > 0x28FF)) *style = terminal_text_style(col, row);
    return cp;
}

int terminal_render(const Screen& s, const PlaneRows& pixels, TermScreen* shown, char* out, int cap) {
    Out o{out, cap};
    int rows = s.rows < shown->rows ? s.rows : shown->rows;
    if (!shown->valid) {
        o.puts("\x1b[0m\x1b[H\x1b[2J");
        for (int r = 0; r < SCREEN_MAX_ROWS; ++r)
            for (int c = 0; c < SCREEN_COLS; ++c) {
                shown->cells[r][c] = ' ';
                shown->styles[r][c] = TSTYLE_PLAIN;
            }
        shown->cursor_col = shown->cursor_row = -1;
    }
    // Where the terminal's cursor is: a row and column, or column -1 when a character of
    // uncertain width was the last thing written.
    int at_row = shown->valid ? -1 : 0, at_col = shown->valid ? -1 : 0;
    auto move_to = [&](int col, int row) {
        if (row == at_row && col == at_col) return;
        if (row != at_row) {
            o.puts("\x1b[");
            o.number(row + 1);
            o.putc(';');
            o.number(col + 1);
            o.putc('H');
        } else {
            o.puts("\x1b[");
            o.number(col + 1);
            o.putc('G');
        }
        at_row = row;
        at_col = col;
    };
    // The terminal's style: plain at the start of every drawing, and again at its end.
    uint8_t style_now = TSTYLE_PLAIN;
    auto set_style = [&](uint8_t st) {
        if (st == style_now) return;
        o.puts(terminal_style_sgr(st, shown->colour));
        style_now = st;
    };
    uint32_t want[SCREEN_COLS];
    uint8_t want_style[SCREEN_COLS];
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < SCREEN_COLS; ++col) want[col] = terminal_cell_look(s, pixels, col, row, &want_style[col]);
        uint32_t* have = shown->cells[row];
        uint8_t* have_style = shown->styles[row];
        for (int col = 0; col < SCREEN_COLS; ++col) {
            uint32_t w = want[col];
            if (have[col] == w && have_style[col] == want_style[col]) continue;
            if (w == TERM_RIGHT_HALF) {  // drawn with its left half
                have[col] = w;
                have_style[col] = want_style[col];
                continue;
            }
            if (w == ' ' && want_style[col] == TSTYLE_PLAIN) {
                // A run of cells to blank: erased in one go when that is shorter.
                int end = col;
                while (end + 1 < SCREEN_COLS && want[end + 1] == ' ' && want_style[end + 1] == TSTYLE_PLAIN &&
                       (have[end + 1] != ' ' || have_style[end + 1] != TSTYLE_PLAIN))
                    ++end;
                int n = end - col + 1;
                if (n >= 4) {
                    set_style(TSTYLE_PLAIN);  // an erase fills with the present background
                    move_to(col, row);
                    if (end == SCREEN_COLS - 1) {
                        o.puts("\x1b[K");
                    } else {
                        o.puts("\x1b[");
                        o.number(n);
                        o.putc('X');
                    }
                    for (int c = col; c <= end; ++c) {
                        have[c] = ' ';
                        have_style[c] = TSTYLE_PLAIN;
                    }
                    col = end;
                    continue;
                }
            }
            bool wide = col + 1 < SCREEN_COLS && want[col + 1] == TERM_RIGHT_HALF;
            move_to(col, row);
            set_style(want_style[col]);
            if (wide && !terminal_sure_wide(w)) {
                // A terminal may give this character one column or two: blank both first.
                o.puts("  ");
                o.puts("\x1b[");
                o.number(col + 1);
                o.putc('G');
            }
            at_col = put_char(o, w, col);
            have[col] = w;
            have_style[col] = want_style[col];
        }
    }
    set_style(TSTYLE_PLAIN);
    bool visible = s.cursor_visible && s.cursor_col >= 0 && s.cursor_col < SCREEN_COLS && s.cursor_row >= 0 &&
                   s.cursor_row < rows;
    if (visible) {
        if (o.len > 0 || shown->cursor_col != s.cursor_col || shown->cursor_row != s.cursor_row)
            move_to(s.cursor_col, s.cursor_row);
        if (!shown->cursor_shown) o.puts("\x1b[?25h");
        shown->cursor_col = s.cursor_col;
        shown->cursor_row = s.cursor_row;
    } else if (shown->cursor_shown || !shown->valid) {
        o.puts("\x1b[?25l");
    }
    shown->cursor_shown = visible;
    shown->valid = true;
    return o.len;
}

int terminal_render_log(const Screen& log, TermScreen* shown, int top_row, char* out, int cap) {
    static const PlaneRows no_pixels = {};
    Out o{out, cap};
    for (int row = 0; row < log.rows && row < SCREEN_MAX_ROWS; ++row) {
        uint32_t want[SCREEN_COLS];
        for (int col = 0; col < SCREEN_COLS; ++col) {
            uint32_t cp = terminal_cell_char(log, no_pixels, col, row);
            want[col] = (cp >= 0x2800 && cp <= 0x28FF) ? ' ' : cp;
        }
        if (shown->valid && std::equal(want, want + SCREEN_COLS, shown->cells[row])) continue;
        std::copy(want, want + SCREEN_COLS, shown->cells[row]);
        o.puts("\x1b[");
        o.number(top_row + row + 1);
        o.puts(";1H\x1b[0m\x1b[2K");
        o.puts(row == 0 ? "\x1b[1m" : "\x1b[2m");
        int at_col = -1;  // where the terminal's cursor stands, -1 when unsure
        for (int col = 0; col < SCREEN_COLS; ++col) {
            uint32_t w = want[col];
            if (w == TERM_RIGHT_HALF || w == ' ') continue;
            // A character other than ASCII gets its own cursor move, so a width the terminal
            // disagrees about cannot shift the rest of the row.
            if (col != at_col) {
                o.puts("\x1b[");
                o.number(col + 1);
                o.putc('G');
            }
            at_col = put_char(o, w, col);
        }
        o.puts("\x1b[0m");
    }
    shown->valid = true;
    return o.len;
}
