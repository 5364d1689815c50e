// Drawing the screen for the window host: the text cells with the 16-row glyphs and the
// plane's pixels, into 32-bit pixels at an integer scale. One plane pixel becomes scale
// pixels wide and 2 * scale tall (a 16-row glyph pixel is scale x scale), so a text cell is
// 8 * scale by 16 * scale pixels. The window then stretches the frame to the monitor's
// proportions.
#pragma once
#include <cstdint>

#include "frame/screen.h"

constexpr uint32_t WINDOW_INK = 0xFFE6E6DCu;    // lit pixel
constexpr uint32_t WINDOW_PAPER = 0xFF000000u;  // dark pixel
constexpr int WINDOW_MAX_SCALE = 8;
// A battlefield square holding a unit takes its side's colours, so that a highlighted
// (inverted) unit still shows whose it is.
constexpr uint32_t WINDOW_SIDE_INK[2] = {0xFFFF9080u, 0xFF90B8FFu};
constexpr uint32_t WINDOW_SIDE_PAPER[2] = {0xFF4A0C08u, 0xFF0A1450u};

inline int window_frame_width(int scale) { return SCREEN_COLS * 8 * scale; }
inline int window_frame_height(int rows, int scale) { return rows * 16 * scale; }

// What one cell looks like, so a redraw can skip the cells that did not change.
struct WindowCellLook {
    uint8_t bits[8];  // the plane's pixels of the cell, bit 7 leftmost
    uint16_t code;    // the character drawn there (0: none)
    uint8_t half;     // 0, or 1 for the right half of a double-byte character
    uint8_t cursor;   // 1 when the cursor block stands there
    uint8_t tint[8];  // for each pixel row: 0 plain, 1 + side of the unit on the field's square there
    uint8_t unit[8];  // for each pixel row: 0, or the unit there (1 + kind, + 4 commander, + 8 defender)
};

struct WindowFrame {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels per frame row
    int scale = 1;
    int rows = 25;
    bool valid = false;  // false: the cache says nothing, draw every cell
    WindowCellLook drawn[SCREEN_MAX_ROWS][SCREEN_COLS];
};

// The look of cell (col,row) of a screen.
WindowCellLook window_cell_look(const Screen& s, const PlaneRows& pixels, int col, int row);

// The 16 rows of 8 pixels that stand for a look: the glyph, then the plane's pixels that
// the 8-row text rendering does not explain (each doubled in height), the cursor inverting
// the whole cell.
void window_cell_rows(const WindowCellLook& look, uint8_t out[16]);

// The marks that tell the units apart on the field: the kind's character in a corner of the
// square, and a frame round the commander's.
constexpr uint32_t WINDOW_UNIT_BADGE_INK = 0xFFFFFFFFu;
constexpr uint32_t WINDOW_COMMANDER_FRAME = 0xFFFFD040u;

// Redraws the cells of s whose look changed since the last call (all of them when the frame
// is not valid). Returns the number of cells drawn; first_row/last_row (when not null) get
// the range of text rows touched (-1 when none).
int window_render(const Screen& s, const PlaneRows& pixels, WindowFrame* frame, int* first_row, int* last_row);

// Gives the land view's clan colours (host/land_view.h) to the dark pixels of the frame's
// rows on the plane, and to the cells the view colours; nothing while the view is closed.
void window_paint_land(WindowFrame* frame);

// Draws a screen's text alone (no plane, no side colours, no cursor) into a frame of s.rows
// rows, every cell, in the given colours: the window's message strip.
void window_render_text(const Screen& s, WindowFrame* frame, uint32_t ink, uint32_t paper);
