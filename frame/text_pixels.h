// The pixels of the text cells on the plane, drawn when the plane is next used rather than
// when the text is written. A cell written many times between two uses of the plane (the
// turn headers and messages of computer-only play, which nobody watches) is drawn once.
//
// The plane always reads as though every character had lit its cell when it was written:
// its pixels are reached only through screen_plane(), which first draws the waiting cells
// (settle_text_pixels). A cell owns its eight plane bytes alone, so drawing it later gives
// the same bytes as drawing it at once, as long as nothing else touched them in between.
#pragma once

#include "frame/screen.h"

// True while some cell's pixels are still to be drawn.
extern bool text_pixels_stale;

// Draws every waiting cell into the plane.
void render_stale_text();
inline void settle_text_pixels() {
    if (text_pixels_stale) render_stale_text();
}

// The waiting cells (kept here so that marking a cell, done for every character written,
// costs a few instructions where it is called).
namespace text_pixels_detail {
// The plane's pixels as they stand, text still waiting left out. Only the text pixels
// themselves and the console's clearing, which drops the waiting marks of what it clears,
// work on them here; everything else goes through screen_plane().
extern PlaneRows plane_store;
enum : uint8_t { NOT_LISTED = 0, WAITING, CLEARED };  // a cell listed once at most
extern uint8_t cell_state[PLANE_ROWS][SCREEN_COLS];
extern bool row_listed[PLANE_ROWS];                  // some cell of the row is listed
extern uint16_t waiting[PLANE_ROWS * SCREEN_COLS];   // row * SCREEN_COLS + col
extern int waiting_count;
}  // namespace text_pixels_detail

// The screen's plane with every character written so far lit: the one way for anything else
// to draw or read its pixels, so that none can see or draw under text still waiting.
inline PlaneRows& screen_plane() {
    settle_text_pixels();
    return text_pixels_detail::plane_store;
}

// The cell (col, row) now holds new text: its pixels wait for the next use of the plane.
inline void mark_text_stale(int col, int row) {
    using namespace text_pixels_detail;
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(PLANE_ROWS)) return;
    uint8_t& s = cell_state[row][col];
    if (s == NOT_LISTED) waiting[waiting_count++] = static_cast<uint16_t>(row * SCREEN_COLS + col);
    s = WAITING;
    row_listed[row] = true;
    text_pixels_stale = true;
}
// The cells col1..col2 of one row were just cleared, text and pixels: nothing waits for them
// any more.
void drop_text_stale_span(int col1, int col2, int row);
// The whole plane and every cell were cleared.
void forget_stale_text();
// Draws the cell now if it waits: done before the cell's kind changes in a way that keeps its
// pixels as they stand (a double-byte half left broken).
void settle_text_cell(int col, int row);

// Lights a cell's pixels with the 8-row rendering of what it holds (a broken half keeps the
// pixels it has). Rows below the plane have none.
void render_cell_pixels(int col, int row);
