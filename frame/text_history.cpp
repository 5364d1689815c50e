#include "frame/text_history.h"

#include <cstring>

#include "frame/sjis.h"

namespace {

// A kept line: only its span is copied when it is kept, the rest is made blank when it is read.
struct KeptLine {
    uint8_t first, last;
    TextCell cells[SCREEN_COLS];
};
KeptLine lines[HISTORY_LINES];
TextCell shown_line[SCREEN_COLS];
int newest = -1;  // slot of the newest line
int kept = 0;
uint32_t added = 0;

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

}  // namespace

void history_note_rows(int row1, int row2, int col1, int col2) {
    if (!screen_notes_kept) return;
    if (row1 < 0) row1 = 0;
    if (row2 >= screen.rows) row2 = screen.rows - 1;
    if (col1 < 0) col1 = 0;
    if (col2 >= SCREEN_COLS) col2 = SCREEN_COLS - 1;
    if (col2 < col1) return;
    for (int row = row1; row <= row2; ++row) {
        const TextCell* r = screen.cells[row];
        if (never_written(r + col1, col2 - col1 + 1)) continue;
        int col = col1;
        while (col <= col2 && !readable(r, col)) ++col;
        if (col > col2) continue;
        newest = (newest + 1) % HISTORY_LINES;
        if (kept < HISTORY_LINES) ++kept;
        ++added;
        KeptLine& kept_line = lines[newest];
        kept_line.first = static_cast<uint8_t>(col1);
        kept_line.last = static_cast<uint8_t>(col2);
        TextCell* line = kept_line.cells;
        std::memcpy(line + col1, r + col1, sizeof(TextCell) * static_cast<size_t>(col2 - col1 + 1));
        // A double-byte character cut by the span's edges is not kept in halves.
        if (line[col1].kind == CELL_TRAIL) line[col1].kind = CELL_BROKEN;
        if (line[col2].kind == CELL_LEAD) line[col2].kind = CELL_BROKEN;
    }
}

void history_add_text(const char* sjis) {
    if (!screen_notes_kept || sjis == nullptr) return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(sjis);
    while (*p) {
        TextCell cells[SCREEN_COLS] = {};
        int col = 0;
        while (*p && *p != '\n') {
            const bool wide = sjis_is_lead(p[0]) && sjis_is_trail(p[1]);
            if (col + (wide ? 2 : 1) > SCREEN_COLS) break;
            if (wide) {
                cells[col] = TextCell{p[0], CELL_LEAD};
                cells[col + 1] = TextCell{p[1], CELL_TRAIL};
                col += 2;
                p += 2;
            } else {
                cells[col++] = TextCell{*p++, CELL_SINGLE};
            }
        }
        if (*p == '\n') ++p;
        int first = 0;
        while (first < col && !readable(cells, first)) ++first;
        if (first >= col) continue;
        newest = (newest + 1) % HISTORY_LINES;
        if (kept < HISTORY_LINES) ++kept;
        ++added;
        KeptLine& line = lines[newest];
        line.first = 0;
        line.last = static_cast<uint8_t>(col - 1);
        std::memcpy(line.cells, cells, sizeof cells);
    }
}

int history_count() { return kept; }

const TextCell* history_line(int i) {
    if (i < 0 || i >= kept) return nullptr;
    const KeptLine& k = lines[(newest - (kept - 1 - i) + HISTORY_LINES) % HISTORY_LINES];
    std::memset(shown_line, 0, sizeof shown_line);
    std::memcpy(shown_line + k.first, k.cells + k.first, sizeof(TextCell) * static_cast<size_t>(k.last - k.first + 1));
    return shown_line;
}

void history_forget() {
    newest = -1;
    kept = 0;
    ++added;
}

uint32_t history_added() { return added; }
