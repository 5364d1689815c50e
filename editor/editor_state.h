// What the editor holds besides the two tables: which list is shown, where each list ends
// and which entry stands on its first row, and the tables as they last stood in a file.
#pragma once
#include "text/text.h"
#include <cstdint>

#include "tables/game_state.h"

constexpr int LIST_BUSHO = 0;
constexpr int LIST_COUNTRY = 1;

constexpr int EDITOR_FIRST_ROW = 3;     // the list window is rows 3..screen_rows
constexpr int EDITOR_BUSHO_LIMIT = 199; // adding stops once the list reaches slot 199

extern int16_t list_mode;
extern int16_t list_last[2];  // index of the last entry of each list (-1: the list is empty)
extern int16_t list_top[2];   // entry shown on row 3, per list
extern int16_t list_page;     // screen_rows - 3: the window shows list_page + 1 entries

extern const TextId editor_unit_names[3];  // tr() gives the words
extern const TextId editor_rank_names[3];

// Resets the lists for a new run on a screen whose last row is last_row.
void editor_reset_lists(int last_row);

// The tables as they were last read from or written to a file, so that quitting can tell
// whether anything would be lost.
void editor_mark_saved();
bool editor_has_unsaved_changes();

// Lowers list_top of the current list so that the window never shows rows past the last
// entry, and never below 0 (a list shorter than the window starts at its first entry).
void editor_clamp_top();
