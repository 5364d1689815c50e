#include "frame/text_history.h"

#include <cstring>

namespace {

TextCell lines[HISTORY_LINES][SCREEN_COLS];
int newest = -1;  // slot of the newest line
int kept = 0;

bool readable(const TextCell* r, int col) {
    const TextCell& c = r[col];
    if (c.kind == CELL_SINGLE) return c.byte > 0x20;
    if (c.kind != CELL_LEAD || col + 1 >= SCREEN_COLS) return false;
    return !(c.byte == 0x81 && r[col + 1].byte == 0x40);  // not a full-width blank
}

}  // namespace

void history_note_rows(int row1, int row2, int col1, int col2) {
    if (row1 < 0) row1 = 0;
    if (row2 >= screen.rows) row2 = screen.rows - 1;
    if (col1 < 0) col1 = 0;
    if (col2 >= SCREEN_COLS) col2 = SCREEN_COLS - 1;
    if (col2 < col1) return;
    for (int row = row1; row <= row2; ++row) {
        const TextCell* r = screen.cells[row];
        int col = col1;
        while (col <= col2 && !readable(r, col)) ++col;
        if (col > col2) continue;
        newest = (newest + 1) % HISTORY_LINES;
        if (kept < HISTORY_LINES) ++kept;
        TextCell* line = lines[newest];
        std::memset(line, 0, sizeof lines[0]);
        std::memcpy(line + col1, r + col1, sizeof(TextCell) * static_cast<size_t>(col2 - col1 + 1));
        // A double-byte character cut by the span's edges is not kept in halves.
        if (line[col1].kind == CELL_TRAIL) line[col1].kind = CELL_BROKEN;
        if (line[col2].kind == CELL_LEAD) line[col2].kind = CELL_BROKEN;
    }
}

int history_count() { return kept; }

const TextCell* history_line(int i) {
    if (i < 0 || i >= kept) return nullptr;
    return lines[(newest - (kept - 1 - i) + HISTORY_LINES) % HISTORY_LINES];
}

void history_forget() {
    newest = -1;
    kept = 0;
}
