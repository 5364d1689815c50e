// The saved game "rediz.sav": calendar, rates, both tables and the computer personality.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr const char* SAVE_FILE = "rediz.sav";
constexpr int SAVE_FILE_SIZE = 9940;
// The largest saved game taken: the fields and room for bytes a tool may have put after them
// (never looked at). A larger file is refused unread.
constexpr int SAVE_FILE_LIMIT = 64 * 1024;

// Writes the saved game (atomically: the previous one survives any failure), reports the
// result on the screen, pauses, and clears save_pending.
void save_game();
// 0 when the saved game cannot be opened or is refused (the state is untouched), 1 when read.
int16_t load_saved_game();
// The same from the file's bytes (bytes past the file's size are not looked at).
int16_t saved_game_from_bytes(const void* bytes, size_t size);
// Whether those bytes would be read, without reading them or saying anything: 1, or 0 with
// the reason in saved_game_error().
int16_t saved_game_bytes_fit(const void* bytes, size_t size);
// The SAVE_FILE_SIZE bytes that save_game writes for the current state.
void saved_game_bytes(uint8_t* out);
// Why the last load_saved_game refused the file ("" when it was missing or read): also when
// it is not a file at all (a directory, a FIFO).
const char* saved_game_error();
// The refusal of a file of size bytes for its size alone (Shift-JIS): "" within the limit.
const char* saved_game_size_refusal(size_t size);
