// The one screen both programs draw on: 80 text columns by up to 60 rows of Shift-JIS cells,
// lying on a 640 x 200 one-bit plane. Text written into a cell lights that cell's pixels,
// so the plane is the truth for pictures and fills; the text cells remember which character
// stands where, for the hosts that draw text with a real font and for the text dumps.
#pragma once
#include <cstdint>

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_MAX_ROWS = 60;
constexpr int PLANE_W = 640;
constexpr int PLANE_H = 200;
constexpr int PLANE_ROWS = PLANE_H / 8;  // text rows that lie on the plane

enum CellKind : uint8_t {
    CELL_EMPTY = 0,  // never written since the last clear: shows the plane's pixels only
    CELL_SINGLE,     // one byte character (ASCII or half-width kana)
    CELL_LEAD,       // left half of a double-byte character; the next cell is its CELL_TRAIL
    CELL_TRAIL,      // right half of a double-byte character
    CELL_BROKEN,     // half of a double-byte character whose other half was overwritten
};

// The plane's pixels: bit 7 of each byte is the leftmost pixel. The screen's own plane is
// reached through screen_plane() (frame/text_pixels.h), which first lights the text waiting.
using PlaneRows = uint8_t[PLANE_H][PLANE_W / 8];

struct TextCell {
    uint8_t byte;  // the Shift-JIS byte written here
    uint8_t kind;  // CellKind
};

struct Screen {
    int rows = 25;  // number of text rows (25..60)
    int cursor_col = 0;
    int cursor_row = 0;
    bool cursor_visible = false;
    uint32_t version = 0;  // bumped by every change: a host redraws only when it moved
    TextCell cells[SCREEN_MAX_ROWS][SCREEN_COLS];
};

extern Screen screen;

// What is kept beside the screen for the hosts and the player (the message history, the
// battlefield's and the map's tables for the text hosts): off where nobody will see the screen
// (computer-only play), so that its months do not pay for them.
extern bool screen_notes_kept;
// Nobody will look at this run's plane (computer-only play and a report's games, with no
// picture of the plane asked for): the drawing that only lights pixels (a country's fill,
// the text's glyphs) is left out. Nothing the programs decide reads a pixel, so every text,
// save and draw stays the same.
extern bool plane_unseen;
// Nobody will look at this run's screen at all, its text cells nor its plane (computer-only
// play on a host that shows neither): the console's writes and clears and the map's redraws
// are left out, and the cells and the cursor stand as they were. Nothing the programs decide
// reads a cell, so everything a run puts out (its lines, saves, beeps) stays the same. A new
// screen (screen_reset) is seen again.
extern bool screen_unseen;

void screen_reset(int rows);
inline void screen_touch() { ++screen.version; }

// Text cell (col,row) as it should be rendered: for CELL_LEAD the double-byte code
// lead * 256 + trail, for CELL_SINGLE the byte, 0 for no character.
uint16_t screen_char_at(int col, int row);

// Whole text row as UTF-8, one double-byte character once, trailing blanks removed.
// Returns the length written (at most cap - 1).
int screen_row_utf8(int row, char* out, int cap);

// Writes text straight into the cells of s from (col,row) on, a double-byte character as a
// lead and trail pair, stopping at the row's end; lights no pixel, keeps no history and does
// not bump the version. For the hosts' own views drawn over or beside the program's screen.
void screen_put_cells(Screen& s, int col, int row, const char* text);
