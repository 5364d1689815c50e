// The initial-values file: 30 Country records then 201 Busho records, 9918 bytes, no header.
// Shared by the game (read_scenario applies the game's corrections) and the editor.
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/safe_write.h"
#include "tables/game_state.h"

constexpr int SCENARIO_COUNTRIES_BYTES = COUNTRY_COUNT * 76;  // 2280
constexpr int SCENARIO_BUSHOS_BYTES = BUSHO_SLOTS * 38;       // 7638
constexpr int SCENARIO_FILE_SIZE = SCENARIO_COUNTRIES_BYTES + SCENARIO_BUSHOS_BYTES;
constexpr const char* SCENARIO_DEFAULT_FILE = "REDIZ.INI";
// The largest initial-values file taken: the tables and room for bytes a tool may have put
// after them (never looked at). A larger file is refused unread.
constexpr int SCENARIO_FILE_LIMIT = 64 * 1024;

// The country table both programs hold before any file is read.
extern const Country builtin_countries[COUNTRY_COUNT];
void load_builtin_countries();  // countries := the built-in table, bushos zero-filled

// Takes both tables from the bytes of an initial-values file (bytes past the tables are not
// looked at). 1 when taken, 0 when there are fewer bytes than the two tables (the given tables
// are then left as they were).
int16_t tables_from_bytes(const void* bytes, size_t size, Country* cs, Busho* bs);
// Reads both tables from the file at path as above. 1 when read, 0 when the file cannot be
// read or is too short; *read_result, when given, receives the reading's result (READ_OK, or
// why the file was not read: files/safe_read.h).
int16_t read_tables(const char* path, Country* cs, Busho* bs, int16_t* read_result = nullptr);

// The first year of the scenario's game: a word the format leaves free, the first
// country's reserved[0], holds it; 0 (every file written before it was used) means 1560.
constexpr int16_t START_YEAR_DEFAULT = 1560;
constexpr int16_t START_YEAR_FIRST = 1500;
constexpr int16_t START_YEAR_LAST = 1700;
bool start_year_fits(int16_t word);  // 0, or a year from START_YEAR_FIRST to START_YEAR_LAST
int16_t scenario_start_year(const Country* cs);

// Checks the values that would make a program read outside its tables or divide by zero,
// and a starting year outside start_year_fits.
// Returns 1 when the tables are sound; otherwise 0 with a message naming the record and
// field in msg (Shift-JIS).
int16_t check_tables(const Country* cs, const Busho* bs, char* msg, int cap);

// Writes both tables to path through write_file_safely (files/safe_write.h): the old file
// survives any failure. 1 on success, 0 on any failure; on a failure *not_opened, when given,
// tells whether the name could not be written at all, and *error the system's reason.
int16_t write_tables(const char* path, const Country* cs, const Busho* bs,
                     bool* not_opened = nullptr, int* error = nullptr);

// The game's reading: tables, then the corrections (daimyo rulers, action := politics,
// the six fixed clan ties). 1 on success; 0 when missing, short or refused, and then
// scenario_error() tells why a refused file was refused ("" when it was missing or short).
int16_t read_scenario(const char* path);
// The same from the file's bytes.
int16_t scenario_from_bytes(const void* bytes, size_t size);
// The same into the given tables instead of the game's (nothing else changes).
int16_t scenario_tables_from_bytes(const void* bytes, size_t size, Country* cs, Busho* bs);
// Why those bytes would be refused, read into tables of its own: "" when they are fit.
const char* scenario_bytes_refusal(const void* bytes, size_t size);
// The refusal of a file of size bytes for its size alone (Shift-JIS): "" within the limit.
const char* scenario_size_refusal(size_t size);
const char* scenario_error();
