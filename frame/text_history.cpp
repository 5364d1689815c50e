#include "frame/text_history.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frame/sjis.h"
#include "text/text.h"

namespace {

constexpr int DATE_BYTES = 16;

// A kept line: its Shift-JIS bytes, the date and its blank after it included, so that reading
// one is a copy; a part folded onto a second line starts with blanks as wide as the date.
struct KeptLine {
    uint8_t len;
    uint8_t audience;
    uint8_t from_screen;  // noted as it left the screen, not a text added for the history
    uint16_t times;       // how many times it came
    uint8_t bytes[SCREEN_COLS];
};
KeptLine lines[HISTORY_LINES];
int newest = -1;  // slot of the newest line
int kept = 0;
uint32_t added = 0;
uint32_t version = 0;
bool folding = false;

char date_text[DATE_BYTES + 2] = "";  // the date and one blank, or nothing
int date_len = 0;
int audience = HISTORY_EVERYBODY;
int viewer = HISTORY_ALL_LINES;
uint8_t row_owner[SCREEN_MAX_ROWS];  // HISTORY_EVERYBODY or a player

// The texts told for rows (history_rows_told): a row's told text is kept in its stead, a row
// that is part of a text told for a row above it is kept as nothing.
constexpr int TOLD_BYTES = 160;
enum : uint8_t { NOT_TOLD = 0, TOLD_HERE, TOLD_ABOVE };
uint8_t told_state[SCREEN_MAX_ROWS];
char told_text[SCREEN_MAX_ROWS][TOLD_BYTES];
int told_rows = 0;  // rows with a told state: most of the time none, and noting checks nothing

void forget_told(int row1, int row2) {
    if (told_rows == 0) return;
    for (int row = row1; row <= row2; ++row) {
        if (told_state[row] == NOT_TOLD) continue;
        told_state[row] = NOT_TOLD;
        --told_rows;
    }
}

// The slots the viewer reads, oldest first: made again when something changed and it is read.
uint16_t readable_slots[HISTORY_LINES];
int readable_count = 0;
bool readable_stale = true;

TextCell shown_line[SCREEN_COLS];

bool readable(const TextCell* r, int col) {
    const TextCell& c = r[col];
    if (c.kind == CELL_SINGLE) return c.byte > 0x20;
    if (c.kind != CELL_LEAD || col + 1 >= SCREEN_COLS) return false;
    return !(c.byte == 0x81 && r[col + 1].byte == 0x40);  // not a full-width blank
}

// True when the cells hold nothing at all, as most rows of a window being cleared do: tested
// eight bytes at a time, since the computer's turns clear their message window for every
// message while nobody watches.
bool never_written(const TextCell* cells, int n) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(cells);
    const int bytes = n * static_cast<int>(sizeof(TextCell));
    uint64_t any = 0;
    int k = 0;
    for (; k + 8 <= bytes; k += 8) {
        uint64_t v;
        std::memcpy(&v, p + k, 8);
        any |= v;
    }
    for (; k < bytes; ++k) any |= p[k];
    return any == 0;
}

bool visible(const KeptLine& line) {
    return viewer == HISTORY_ALL_LINES || line.audience == HISTORY_EVERYBODY || line.audience == viewer;
}

void changed() {
    ++version;
    readable_stale = true;
}

// While repeats fold, a line of the screen that left it a short while ago for the same readers
// is counted there again instead of kept twice: a battle asks the same questions unit after
// unit. A text added for the history is meant each time it comes.
constexpr int FOLD_WINDOW = 8;
bool noting_screen = false;  // the line being kept comes from the screen

// Keeps one line of at most SCREEN_COLS - date_len bytes (no part of it a half character),
// the date before it, or blanks as wide when it is the folded rest of the line above.
void keep(const uint8_t* text, int n, bool folded_rest, int owner) {
    uint8_t line[SCREEN_COLS];
    int len = 0;
    for (int i = 0; i < date_len; ++i) line[len++] = folded_rest ? ' ' : static_cast<uint8_t>(date_text[i]);
    std::memcpy(line + len, text, static_cast<size_t>(n));
    len += n;
    for (int back = 0, seen = 0; folding && noting_screen && back < kept && seen < FOLD_WINDOW; ++back) {
        KeptLine& earlier = lines[(newest - back + HISTORY_LINES) % HISTORY_LINES];
        if (earlier.audience != owner) continue;
        ++seen;
        if (earlier.from_screen && earlier.len == len && std::memcmp(earlier.bytes, line, static_cast<size_t>(len)) == 0) {
            if (earlier.times < 0xFFFF) ++earlier.times;
            changed();
            return;
        }
    }
    newest = (newest + 1) % HISTORY_LINES;
    if (kept < HISTORY_LINES) ++kept;
    ++added;
    KeptLine& k = lines[newest];
    k.len = static_cast<uint8_t>(len);
    k.audience = static_cast<uint8_t>(owner);
    k.from_screen = noting_screen;
    k.times = 1;
    std::memcpy(k.bytes, line, static_cast<size_t>(len));
    changed();
}

// Keeps a text of Shift-JIS bytes (no line controls), its trailing blanks dropped, folded at
// the room left after the date without parting a double-byte character.
void keep_folded(const uint8_t* text, int n, int owner) {
    while (n > 0 && text[n - 1] == ' ') --n;
    const int room = SCREEN_COLS - date_len;
    bool rest = false;
    while (n > 0) {
        int take = 0;
        while (take < n) {
            int w = sjis_is_lead(text[take]) && take + 1 < n ? 2 : 1;
            if (take + w > room) break;
            take += w;
        }
        if (take == 0) return;
        keep(text, take, rest, owner);
        text += take;
        n -= take;
        while (n > 0 && text[0] == ' ') ++text, --n;  // the rest starts with its first word
        rest = true;
    }
}

void make_readable_slots() {
    readable_count = 0;
    for (int i = 0; i < kept; ++i) {
        int slot = (newest - (kept - 1 - i) + HISTORY_LINES) % HISTORY_LINES;
        if (visible(lines[slot])) readable_slots[readable_count++] = static_cast<uint16_t>(slot);
    }
    readable_stale = false;
}

}  // namespace

void history_note_rows(int row1, int row2, int col1, int col2) {
    if (!screen_notes_kept) return;
    if (row1 < 0) row1 = 0;
    if (row2 >= screen.rows) row2 = screen.rows - 1;
    if (col1 < 0) col1 = 0;
    if (col2 >= SCREEN_COLS) col2 = SCREEN_COLS - 1;
    if (col2 < col1) return;
    for (int row = row1; row <= row2; ++row) {
        if (told_rows > 0 && told_state[row] != NOT_TOLD) {
            // The text told for the rows, in place of the first of them; the rest of them
            // were in it, and are not kept when they leave in their turn.
            if (told_state[row] == TOLD_HERE) {
                const int owner = audience;
                audience = row_owner[row];
                history_add_text(told_text[row]);
                audience = owner;
            }
            forget_told(row, row);
            continue;
        }
        const TextCell* r = screen.cells[row];
        if (never_written(r + col1, col2 - col1 + 1)) continue;
        int col = col1;
        while (col <= col2 && !readable(r, col)) ++col;
        if (col > col2) continue;
        // The span's text from its first column: a double-byte character cut by its edges,
        // and a half left broken, are not kept in halves.
        uint8_t text[SCREEN_COLS];
        int n = 0;
        for (int c = col1; c <= col2; ++c) {
            const TextCell& cell = r[c];
            if (cell.kind == CELL_LEAD && c + 1 <= col2 && r[c + 1].kind == CELL_TRAIL) {
                text[n++] = cell.byte;
                text[n++] = r[c + 1].byte;
                ++c;
            } else {
                text[n++] = cell.kind == CELL_SINGLE && cell.byte >= 0x20 ? cell.byte : ' ';
            }
        }
        noting_screen = true;
        keep_folded(text, n, row_owner[row]);
        noting_screen = false;
    }
}

void history_add_textf(const char* format, ...) {
    char text[400];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    history_add_text(text);
}

void history_add_text(const char* sjis) {
    if (!screen_notes_kept || sjis == nullptr) return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(sjis);
    while (*p) {
        uint8_t text[4 * SCREEN_COLS];
        int n = 0;
        bool any = false;
        while (*p && *p != '\n') {
            const bool wide = sjis_is_lead(p[0]) && sjis_is_trail(p[1]);
            if (n + 2 > static_cast<int>(sizeof text)) {
                ++p;
                continue;
            }
            if (wide) {
                any = any || !(p[0] == 0x81 && p[1] == 0x40);
                text[n++] = *p++;
                text[n++] = *p++;
            } else {
                any = any || *p > 0x20;
                text[n++] = *p >= 0x20 ? *p : ' ';
                ++p;
            }
        }
        if (*p == '\n') ++p;
        if (any) keep_folded(text, n, audience);
    }
}

int history_count() {
    if (readable_stale) make_readable_slots();
    return readable_count;
}

const TextCell* history_line(int i) {
    if (i < 0 || i >= history_count()) return nullptr;
    const KeptLine& k = lines[readable_slots[i]];
    std::memset(shown_line, 0, sizeof shown_line);
    int col = 0;
    auto put = [&](const uint8_t* b, int n) {
        for (int j = 0; j < n && col < SCREEN_COLS; ++j) {
            if (sjis_is_lead(b[j]) && j + 1 < n && col + 1 < SCREEN_COLS) {
                shown_line[col++] = TextCell{b[j], CELL_LEAD};
                shown_line[col++] = TextCell{b[++j], CELL_TRAIL};
            } else if (sjis_is_lead(b[j])) {
                break;  // half a character at the line's end
            } else {
                shown_line[col++] = TextCell{b[j], CELL_SINGLE};
            }
        }
    };
    put(k.bytes, k.len);
    if (k.times > 1) {
        char times[32];
        int n = std::snprintf(times, sizeof times, tr(T_HISTORY_TIMES), static_cast<int>(k.times));
        if (n > 0 && n < static_cast<int>(sizeof times)) {
            if (col + n > SCREEN_COLS) {
                col = SCREEN_COLS - n;
                if (col > 0 && shown_line[col].kind == CELL_TRAIL) shown_line[--col] = TextCell{' ', CELL_SINGLE};
            }
            put(reinterpret_cast<const uint8_t*>(times), n);
        }
    }
    return shown_line;
}

void history_forget() {
    newest = -1;
    kept = 0;
    ++added;
    changed();
}

uint32_t history_added() { return added; }
uint32_t history_version() { return version; }
void history_fold_repeats(bool on) { folding = on; }

void history_set_date(const char* sjis) {
    date_len = 0;
    date_text[0] = 0;
    if (sjis == nullptr || *sjis == 0) return;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(sjis);
    while (s[date_len]) {
        int w = sjis_is_lead(s[date_len]) && s[date_len + 1] ? 2 : 1;
        if (date_len + w > DATE_BYTES) break;
        date_len += w;
    }
    std::memcpy(date_text, sjis, static_cast<size_t>(date_len));
    date_text[date_len++] = ' ';
    date_text[date_len] = 0;
}

void history_set_audience(int player) { audience = player < 0 || player > 255 ? HISTORY_EVERYBODY : player; }

int history_audience() { return audience; }

void history_set_viewer(int player) {
    if (player == viewer) return;
    viewer = player;
    changed();
}

int history_viewer() { return viewer; }

void history_row_written(int row) {
    if (row < 0 || row >= SCREEN_MAX_ROWS) return;
    if (told_rows > 0 && told_state[row] != NOT_TOLD) {
        // The message told is not what the rows show any more: they are kept as they stand.
        int first = row, last = row;
        while (first > 0 && told_state[first] == TOLD_ABOVE) --first;
        while (last + 1 < SCREEN_MAX_ROWS && told_state[last + 1] == TOLD_ABOVE) ++last;
        forget_told(first, last);
    }
    if (row_owner[row] == HISTORY_EVERYBODY) row_owner[row] = static_cast<uint8_t>(audience);
}

void history_rows_cleared(int row1, int row2) {
    if (row1 < 0) row1 = 0;
    if (row2 >= SCREEN_MAX_ROWS) row2 = SCREEN_MAX_ROWS - 1;
    forget_told(row1, row2);
    for (int row = row1; row <= row2 && row < SCREEN_MAX_ROWS; ++row) row_owner[row] = HISTORY_EVERYBODY;
}

void history_row_moved(int src, int dst) {
    if (src < 0 || src >= SCREEN_MAX_ROWS || dst < 0 || dst >= SCREEN_MAX_ROWS) return;
    row_owner[dst] = row_owner[src];
    if (told_rows == 0) return;
    if (told_state[dst] != NOT_TOLD) --told_rows;
    told_state[dst] = told_state[src];
    if (told_state[dst] != NOT_TOLD) {
        ++told_rows;
        std::memcpy(told_text[dst], told_text[src], TOLD_BYTES);
    }
}

void history_rows_told(int row1, int row2, const char* sjis) {
    if (!screen_notes_kept || sjis == nullptr) return;
    if (row1 < 0) row1 = 0;
    if (row2 >= SCREEN_MAX_ROWS) row2 = SCREEN_MAX_ROWS - 1;
    if (row2 < row1) return;
    forget_told(row1, row2);
    for (int row = row1; row <= row2; ++row) {
        told_state[row] = row == row1 ? TOLD_HERE : TOLD_ABOVE;
        ++told_rows;
    }
    std::snprintf(told_text[row1], TOLD_BYTES, "%s", sjis);
}
