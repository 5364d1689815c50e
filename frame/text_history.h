// The text lines that left the screen, scrolled away or cleared, kept so that a player can
// read again a message that stood too briefly. A fixed ring: the oldest lines give way.
#pragma once

#include "frame/screen.h"

constexpr int HISTORY_LINES = 400;

// Keeps the text of columns col1..col2 of rows row1..row2, top to bottom, as they stand now
// (about to be cleared or moved away). Rows with nothing to read are skipped.
void history_note_rows(int row1, int row2, int col1, int col2);

// Keeps a text the screen did not show in its own place (the result of an order, a warning, a
// summary): Shift-JIS, one kept line per '\n'-ended part, a part wider than the screen
// folded at its columns without parting a double-byte character. Empty parts are skipped.
void history_add_text(const char* sjis);

// The number of lines kept, and line i of them (0 the oldest): 80 cells, the kept span at
// its own columns, blank elsewhere (valid until the next call).
int history_count();
const TextCell* history_line(int i);
void history_forget();
// How many lines have ever been kept (the oldest given way counted too): a host that shows the
// newest lines as they come redraws them when it moved.
uint32_t history_added();
