// The initial-values file: 30 Country records then 201 Busho records, 9918 bytes, no header.
// Shared by the game (read_scenario applies the game's corrections) and the editor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/game_state.h"

constexpr int SCENARIO_COUNTRIES_BYTES = COUNTRY_COUNT * 76;  // 2280
constexpr int SCENARIO_BUSHOS_BYTES = BUSHO_SLOTS * 38;       // 7638
constexpr int SCENARIO_FILE_SIZE = SCENARIO_COUNTRIES_BYTES + SCENARIO_BUSHOS_BYTES;
constexpr const char* SCENARIO_DEFAULT_FILE = "REDIZ.INI";

// The country table both programs hold before any file is read.
extern const Country builtin_countries[COUNTRY_COUNT];
void load_builtin_countries();  // countries := the built-in table, bushos zero-filled

// Reads both tables from path into the given tables. 1 when read, 0 when the file cannot
// be opened or is shorter than the two tables (the tables may then be partly overwritten).
int16_t read_tables(const char* path, Country* cs, Busho* bs);

// Checks the values that would make a program read outside its tables or divide by zero.
// Returns 1 when the tables are sound; otherwise 0 with a message naming the record and
// field in msg (Shift-JIS).
int16_t check_tables(const Country* cs, const Busho* bs, char* msg, int cap);

// Writes both tables to path without ever destroying the file it replaces: a temporary file
// beside it, fsync, then rename. 1 on success, 0 on any failure (the old file stays whole);
// on a failure *not_opened, when given, tells whether the file could not even be created.
int16_t write_tables(const char* path, const Country* cs, const Busho* bs,
                     bool* not_opened = nullptr);

// The game's reading: tables, then the corrections (daimyo rulers, action := politics,
// the six fixed clan ties). 1 on success; 0 when missing, short or refused, and then
// scenario_error() tells why a refused file was refused ("" when it was missing or short).
int16_t read_scenario(const char* path);
const char* scenario_error();

// Both files are written through write_file_safely: a temporary file beside the target,
// flushed to disk, then renamed over it, so a failure never costs the file it would replace.
struct WriteChunk {
    const void* data;
    size_t size;
};
int16_t write_file_safely(const char* path, const WriteChunk* chunks, int count,
                          bool* not_opened = nullptr);

// Every write of write_file_safely goes through this hook (fwrite-like: returns the bytes
// written); a test points it at a function that fails to see the old file survive.
using FileWriteFn = size_t (*)(const void* data, size_t size, FILE* f);
extern FileWriteFn file_write;
