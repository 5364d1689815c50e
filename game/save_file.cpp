// The saved game: written whole or not at all, and refused at load when it is short or holds
// values that would send the game outside its tables.
#include "game/save_file.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "files/safe_read.h"
#include "files/safe_write.h"
#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
#include "ui/console.h"
#include "text/text.h"

// The file holds the records and numbers as they lie in memory on a little-endian machine
// with IEEE doubles.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(double) == 8);

namespace {

constexpr int OFF_YEAR = 0;
constexpr int OFF_MONTH = 2;
constexpr int OFF_RICE_RATE = 4;
constexpr int OFF_SOLDIER_RATE = 12;
constexpr int OFF_COUNTRIES = 20;
constexpr int OFF_BUSHOS = OFF_COUNTRIES + SCENARIO_COUNTRIES_BYTES;  // 2300
constexpr int OFF_AI_TEMPER = OFF_BUSHOS + SCENARIO_BUSHOS_BYTES;     // 9938
static_assert(OFF_AI_TEMPER + 2 == SAVE_FILE_SIZE);

uint8_t scratch[SAVE_FILE_SIZE];
Country scratch_countries[COUNTRY_COUNT];
Busho scratch_bushos[BUSHO_SLOTS];
char last_error[160];

int16_t get16(int off) {
    int16_t v;
    std::memcpy(&v, scratch + off, 2);
    return v;
}

// The caller reports "cannot load" in its own words; the reason goes on the last row.
int16_t refuse() {
    set_cursor(0, world.modes.screen_rows);
    con_printf("%-79.79s", last_error);  // blanks what an earlier reason left on the row
    return 0;
}

// The fields of the saved game in the order of the file.
constexpr int SAVED_FIELDS = 7;
void saved_game_fields(WriteChunk* out) {
    const WriteChunk fields[SAVED_FIELDS] = {
        {&game.year, 2},
        {&game.month, 2},
        {&game.rice_rate, 8},
        {&game.soldier_rate, 8},
        {game.countries, SCENARIO_COUNTRIES_BYTES},
        {game.bushos, SCENARIO_BUSHOS_BYTES},
        {&game.ai_temper, 2},
    };
    std::memcpy(out, fields, sizeof fields);
}

}  // namespace

void save_game() {
    WriteChunk chunks[SAVED_FIELDS];
    saved_game_fields(chunks);
    if (write_file_safely(SAVE_FILE, chunks, SAVED_FIELDS)) {
        set_cursor(0, 3);
        con_print(tr(T_SAVED));
    } else {
        con_print(tr(T_SAVE_FAILED));
    }
    wait_message();
    game.save_pending = 0;
}

void saved_game_bytes(uint8_t* out) {
    WriteChunk chunks[SAVED_FIELDS];
    saved_game_fields(chunks);
    for (const WriteChunk& c : chunks) {
        std::memcpy(out, c.data, c.size);
        out += c.size;
    }
}

int16_t load_saved_game() {
    last_error[0] = 0;
    size_t got = 0;
    int16_t result = read_file_bytes(SAVE_FILE, scratch, sizeof scratch, &got, nullptr, SAVE_FILE_LIMIT);
    if (result == READ_TOO_LARGE) {
        std::snprintf(last_error, sizeof last_error, "%s", saved_game_size_refusal(~size_t{0}));
        return refuse();
    }
    if (result != READ_OK) {
        if (!*refused_kind_words(result)) return 0;  // no saved game to speak of
        std::snprintf(last_error, sizeof last_error, tr(T_SAVE_NOT_A_FILE),
                      refused_kind_words(result));
        return refuse();
    }
    return saved_game_from_bytes(scratch, got);
}

int16_t saved_game_bytes_fit(const void* bytes, size_t size) {
    last_error[0] = 0;
    if (*saved_game_size_refusal(size)) {
        std::snprintf(last_error, sizeof last_error, "%s", saved_game_size_refusal(size));
        return 0;
    }
    size_t got = size < sizeof scratch ? size : sizeof scratch;
    if (bytes != scratch) std::memcpy(scratch, bytes, got);
    // A file that ends inside its tables would leave them half from the file: refused.
    if (got < static_cast<size_t>(OFF_AI_TEMPER)) {
        std::snprintf(last_error, sizeof last_error, tr(T_SAVE_SHORT),
                      static_cast<int>(got));
        return 0;
    }
    int16_t saved_month = get16(OFF_MONTH);
    if (saved_month < 1 || saved_month > 12) {
        std::snprintf(last_error, sizeof last_error, tr(T_SAVE_BAD_MONTH),
                      saved_month);
        return 0;
    }
    std::memcpy(scratch_countries, scratch + OFF_COUNTRIES, sizeof scratch_countries);
    std::memcpy(scratch_bushos, scratch + OFF_BUSHOS, sizeof scratch_bushos);
    return check_tables(scratch_countries, scratch_bushos, last_error, sizeof last_error) ? 1 : 0;
}

int16_t saved_game_from_bytes(const void* bytes, size_t size) {
    if (!saved_game_bytes_fit(bytes, size)) return refuse();
    size_t got = size < sizeof scratch ? size : sizeof scratch;
    int16_t saved_month = get16(OFF_MONTH);
    game.year = get16(OFF_YEAR);
    game.month = saved_month;
    std::memcpy(&game.rice_rate, scratch + OFF_RICE_RATE, 8);
    std::memcpy(&game.soldier_rate, scratch + OFF_SOLDIER_RATE, 8);
    std::memcpy(game.countries, scratch_countries, sizeof game.countries);
    std::memcpy(game.bushos, scratch_bushos, sizeof game.bushos);
    game.ai_temper = got >= static_cast<size_t>(SAVE_FILE_SIZE) ? get16(OFF_AI_TEMPER) : 0;
    return 1;
}

const char* saved_game_error() { return last_error; }

const char* saved_game_size_refusal(size_t size) {
    static char text[80];
    if (size <= static_cast<size_t>(SAVE_FILE_LIMIT)) return "";
    std::snprintf(text, sizeof text, tr(T_SAVE_TOO_LARGE), SAVE_FILE_LIMIT);
    return text;
}
