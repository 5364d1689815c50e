// The text lines that left the screen, scrolled away, cleared or written over, and the texts
// kept for reading without ever standing on the screen: a chronicle a player can read again.
// A fixed ring: the oldest lines give way.
//
// Each line starts with the date the game last gave (history_set_date) and belongs to an
// audience (history_set_audience): everybody, or one player of a hot-seat game alone. Reading
// (history_count, history_line) sees only the lines of the viewer (history_set_viewer), so that
// the player at the keyboard never reads another's orders.
#pragma once

#include "frame/screen.h"

constexpr int HISTORY_LINES = 8192;

// Keeps the text of columns col1..col2 of rows row1..row2, top to bottom, as they stand now
// (about to be cleared or moved away). Rows with nothing to read are skipped.
void history_note_rows(int row1, int row2, int col1, int col2);

// Keeps a text the screen did not show in its own place (the result of an order, a warning, a
// summary): Shift-JIS, one kept line per '\n'-ended part, a part wider than the screen
// folded at its columns without parting a double-byte character. Empty parts are skipped.
void history_add_text(const char* sjis);
// The same for a text made as printf makes it (at most 399 bytes; the rest is cut).
void history_add_textf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number of lines the viewer may read, and line i of them (0 the oldest): 80 cells, the
// date first, then the kept text (valid until the next call). While repeats fold (a battle's
// units, each asked the same questions), a line of the screen that left it again within a few
// lines is kept once with the number of times it came; a text added for the history is kept
// each time.
int history_count();
const TextCell* history_line(int i);
void history_forget();
// How many lines have ever been kept (the oldest given way counted too).
uint32_t history_added();
// Changes whenever what history_count and history_line give changes (a line kept, a line
// come again, another viewer): a host that shows the newest lines redraws them when it moved.
uint32_t history_version();
void history_fold_repeats(bool on);

// What the game tells the history; the editor and the title screen tell it nothing.
// The date that starts every line kept from now on (Shift-JIS, at most 16 bytes; nullptr or
// "" for none).
void history_set_date(const char* sjis);
constexpr int HISTORY_EVERYBODY = 0;
// Who the lines kept from now on belong to: HISTORY_EVERYBODY, or player 1..8 alone.
void history_set_audience(int player);
int history_audience();
// Whose lines reading sees: HISTORY_ALL_LINES (the default: one player, the editor), or the
// lines of everybody and those of one player (HISTORY_EVERYBODY alone when nobody holds the
// keyboard, as while a hand-over waits).
constexpr int HISTORY_ALL_LINES = -1;
void history_set_viewer(int player);
// The viewer now, so that a host that reads as another viewer can give the game's back.
int history_viewer();

// Whose text each row holds, for the lines noted from it later: the console tells it as it
// writes a row (the text belongs to the audience of the moment; a row holding one player's
// text stays his until it is cleared), clears a row or moves one onto another.
void history_row_written(int row);
// The message standing on rows row1..row2 is kept as sjis instead of as the screen shows it
// (say, with a country's name beside the number that alone fits its place): once, when the
// first of those rows leaves the screen. Writing on one of the rows again forgets it.
void history_rows_told(int row1, int row2, const char* sjis);
void history_rows_cleared(int row1, int row2);
void history_row_moved(int src, int dst);
