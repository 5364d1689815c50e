// The saved game "rediz.sav": calendar, rates, both tables and the computer personality.
#pragma once
#include <cstdint>

constexpr const char* SAVE_FILE = "rediz.sav";
constexpr int SAVE_FILE_SIZE = 9940;

// Writes the saved game (atomically: the previous one survives any failure), reports the
// result on the screen, pauses, and clears save_pending.
void save_game();
// 0 when the saved game cannot be opened or is refused (the state is untouched), 1 when read.
int16_t load_saved_game();
// Why the last load_saved_game refused the file ("" when it was missing or read).
const char* saved_game_error();
