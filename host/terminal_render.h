// Drawing the screen on a character terminal: text cells as UTF-8, cells that hold only
// pixels as braille characters, a battlefield as glyphs in colour, the map's country numbers
// as digits, and only the cells that changed since the last drawing.
#pragma once
#include <cstdint>

#include "frame/screen.h"

// The right half of a double-byte character: covered by the character to its left.
constexpr uint32_t TERM_RIGHT_HALF = 0xFFFFFFFFu;

// What the terminal shows, cell by cell (code points; ' ' for a blank).
struct TermScreen {
    bool valid = false;  // false: the terminal's contents are unknown, clear and draw all
    int rows = 25;
    bool cursor_shown = false;
    int cursor_col = -1, cursor_row = -1;
    bool colour = true;  // the terminal shows ANSI colours (else styles keep to bold, underline, reverse)
    uint32_t cells[SCREEN_MAX_ROWS][SCREEN_COLS];
    uint8_t styles[SCREEN_MAX_ROWS][SCREEN_COLS];  // TermStyle of each cell
};

// The braille character (U+2800 + dots) that approximates 8 x 8 pixels, bit 7 leftmost:
// each of its 2 x 4 dots stands for 4 x 2 pixels and is raised when two or more are lit.
uint32_t braille_for_pixels(const uint8_t rows[8]);

// What cell (col,row) shows on a terminal: its character, a braille picture of its pixels,
// ' ', or TERM_RIGHT_HALF.
uint32_t terminal_cell_char(const Screen& s, const PlaneRows& pixels, int col, int row);
// The same with the battlefield drawn as text where one is shown, and the cell's style.
uint32_t terminal_cell_look(const Screen& s, const PlaneRows& pixels, int col, int row, uint8_t* style);

// True for the characters every terminal gives two columns (kanji, kana, full-width forms).
bool terminal_sure_wide(uint32_t cp);

// Writes what changed since `shown` (the whole screen when it is not valid) into out and
// updates shown. Every character that is not plain ASCII gets its own cursor move, so a
// terminal that disagrees about a character's width cannot shift the rest of the row.
// Returns the number of bytes written (never more than cap).
int terminal_render(const Screen& s, const PlaneRows& pixels, TermScreen* shown, char* out, int cap);

// The live message log in the rows of a taller terminal below the screen: log's rows drawn at
// terminal rows top_row.. (0-based), plain text in a faint style, a row rewritten whole when it
// changed since `shown` (every row when shown is not valid). Leaves the cursor's visibility
// as it was; the caller puts the cursor back. Returns the bytes written (never more than cap).
int terminal_render_log(const Screen& log, TermScreen* shown, int top_row, char* out, int cap);
