// The initial-values file: reading and writing the two tables, the checks that keep a broken
// file from sending either program outside its tables, and the game's corrections on reading.
#include "tables/scenario_file.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "files/safe_read.h"
#include "tables/world.h"
#include "text/text.h"

namespace {

// A scenario is read, corrected and checked in these two tables first, so a refused file leaves
// the running game untouched.
Country scratch_countries[COUNTRY_COUNT];
Busho scratch_bushos[BUSHO_SLOTS];
uint8_t file_bytes[SCENARIO_FILE_SIZE];  // the start of the file being read
// scenario_error returns a pointer to this buffer, so its text changes with the next scenario
// reading, including one made by scenario_bytes_refusal.
char last_error[160];

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// A field's name and first byte within its record. Both lists below must stay in ascending offset
// order, because field_at takes the last entry that does not start past the byte.
struct FieldPlace {
    const char* name;  // as the other messages name fields
    int offset;
};
const FieldPlace country_fields[] = {
    {"name", offsetof(Country, name)},           {"gold", offsetof(Country, gold)},
    {"rice", offsetof(Country, rice)},           {"town", offsetof(Country, town)},
    {"kokudaka", offsetof(Country, kokudaka)},   {"loyalty", offsetof(Country, loyalty)},
    {"is_player", offsetof(Country, is_player)}, {"ruler", offsetof(Country, ruler)},
    {"neighbors", offsetof(Country, neighbors)}, {"entry_sides", offsetof(Country, entry_sides)},
    {"reserved", offsetof(Country, reserved)},   {"control", offsetof(Country, control)},
};
const FieldPlace busho_fields[] = {
    {"name", offsetof(Busho, name)},         {"politics", offsetof(Busho, politics)},
    {"combat", offsetof(Busho, combat)},     {"charisma", offsetof(Busho, charisma)},
    {"soldiers", offsetof(Busho, soldiers)}, {"training", offsetof(Busho, training)},
    {"country", offsetof(Busho, country)},   {"rank", offsetof(Busho, rank)},
    {"action", offsetof(Busho, action)},     {"unit_type", offsetof(Busho, unit_type)},
};

// The field that holds byte `at` of a record.
template <size_t N>
const char* field_at(const FieldPlace (&fields)[N], int at) {
    // Byte 33 of a country gives ruler: it starts at 32, and neighbors only at 34.
    const char* name = fields[0].name;
    for (const FieldPlace& f : fields)
        if (f.offset <= at) name = f.name;
    return name;
}

// A file that ends before its tables do: the record and the field where the bytes run out.
void tell_short_file(size_t size) {
    // The cast fits, since only sizes below SCENARIO_FILE_SIZE come here. With 100 bytes, 100 / 76
    // + 1 names country 2 and 100 % 76 = 24 names town. With 2300 bytes, 20 lie past the
    // countries, which gives general 0 and politics. Countries are counted from 1 in messages,
    // generals from 0.
    int n = static_cast<int>(size);
    if (n < SCENARIO_COUNTRIES_BYTES)
        std::snprintf(last_error, sizeof last_error, tr(T_SCENARIO_SHORT_COUNTRY), n, n / 76 + 1,
                      field_at(country_fields, n % 76));
    else
        std::snprintf(last_error, sizeof last_error, tr(T_SCENARIO_SHORT_GENERAL), n,
                      (n - SCENARIO_COUNTRIES_BYTES) / 38, field_at(busho_fields, (n - SCENARIO_COUNTRIES_BYTES) % 38));
}

// A scenario's country figures stay within what the editor writes, so that every panel and
// sum of them holds its digits. 0 is let in: a country emptied of gold or rice is a state the
// game reaches in play and handles, and a scenario may start from it. A saved game is not
// checked here (it is read by its own code, on the checks both share).
constexpr int FIGURE_LOW = 0, FIGURE_HIGH = 999;
// Stops at the first figure out of range and leaves its message in msg; msg is not touched when
// all of them fit.
bool figures_fit(const Country* cs, char* msg, size_t size) {
    struct Figure {
        const char* name;
        int16_t Country::*field;
    };
    static const Figure figures[] = {{"gold", &Country::gold},
                                     {"rice", &Country::rice},
                                     {"town", &Country::town},
                                     {"kokudaka", &Country::kokudaka},
                                     {"loyalty", &Country::loyalty}};
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        for (const Figure& f : figures) {
            int v = cs[c].*f.field;
            if (v < FIGURE_LOW || v > FIGURE_HIGH) {
                std::snprintf(msg, size, tr(T_BAD_COUNTRY_FIGURE), c + 1, f.name, v, FIGURE_LOW, FIGURE_HIGH);
                return false;
            }
        }
    return true;
}

}  // namespace

int16_t tables_from_bytes(const void* bytes, size_t size, Country* cs, Busho* bs) {
    // The size is tested before either copy, so short input cannot leave one table new and the
    // other old.
    if (size < static_cast<size_t>(SCENARIO_FILE_SIZE)) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // The packed records have the file's layout, so whole tables are copied without decoding
    // single fields. memmove also allows the bytes to overlap the tables.
    std::memmove(cs, p, SCENARIO_COUNTRIES_BYTES);
    std::memmove(bs, p + SCENARIO_COUNTRIES_BYTES, SCENARIO_BUSHOS_BYTES);
    return 1;
}

int16_t read_tables(const char* path, Country* cs, Busho* bs, int16_t* read_result) {
    size_t got = 0;
    int16_t result = read_file_bytes(path, file_bytes, sizeof file_bytes, &got, nullptr, SCENARIO_FILE_LIMIT);
    if (read_result) *read_result = result;
    // A file that is read but too short returns 0 with *read_result at READ_OK, which is how a
    // caller tells it from a file that could not be read.
    return result == READ_OK && tables_from_bytes(file_bytes, got, cs, bs);
}

bool start_year_fits(int16_t word) { return word == 0 || (word >= START_YEAR_FIRST && word <= START_YEAR_LAST); }

// Does no range check of its own; check_tables refuses a year that start_year_fits does not take.
int16_t scenario_start_year(const Country* cs) {
    return cs[0].reserved[0] == 0 ? START_YEAR_DEFAULT : cs[0].reserved[0];
}

// Stops at the first fault, going through the generals, then the starting year, then the
// countries. With cap at 0 or below, size is 0 and snprintf writes nothing, so only the result
// tells the outcome.
int16_t check_tables(const Country* cs, const Busho* bs, char* msg, int cap) {
    size_t size = cap > 0 ? static_cast<size_t>(cap) : 0;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = bs[i];
        if (b.country == COUNTRY_NONE) continue;  // a free slot: nothing of it is used
        // COUNTRY_EXILED is 50, outside the country table, yet it is a valid value; code that
        // indexes countries by this field has to test the range first.
        if (!(b.country >= 0 && b.country < COUNTRY_COUNT) && b.country != COUNTRY_EXILED) {
            std::snprintf(msg, size, tr(T_BAD_GENERAL_COUNTRY), i, b.country);
            return 0;
        }
        if (b.rank < RANK_DAIMYO || b.rank > RANK_GENERAL) {
            std::snprintf(msg, size, tr(T_BAD_GENERAL_RANK), i, b.rank);
            return 0;
        }
        if (b.unit_type < UNIT_CAVALRY || b.unit_type > UNIT_GUN) {
            std::snprintf(msg, size, tr(T_BAD_GENERAL_UNIT), i, b.unit_type);
            return 0;
        }
        // A daimyo in a country can become its ruler when a scenario is read, so he must meet the
        // same minimum charisma as the rulers below. An exiled daimyo is not held to it.
        if (b.rank == RANK_DAIMYO && b.country >= 0 && b.country < COUNTRY_COUNT &&
            b.charisma < 1) {
            std::snprintf(msg, size, tr(T_BAD_DAIMYO_CHARISMA), i,
                          b.charisma);
            return 0;
        }
    }
    if (!start_year_fits(cs[0].reserved[0])) {
        std::snprintf(msg, size, tr(T_BAD_START_YEAR), cs[0].reserved[0]);
        return 0;
    }
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const Country& k = cs[c];
        // This range test has to come before the charisma test, which uses ruler as an index into
        // bs.
        if (k.ruler < 0 || k.ruler >= BUSHO_MAX) {
            std::snprintf(msg, size, tr(T_BAD_COUNTRY_RULER), c + 1, k.ruler);
            return 0;
        }
        // The riot draw divides by loyalty / 10 plus the ruler's charisma.
        if (bs[k.ruler].charisma < 1) {
            std::snprintf(msg, size, tr(T_BAD_RULER_CHARISMA),
                          c + 1, k.ruler, bs[k.ruler].charisma);
            return 0;
        }
        // strnlen stops at the field's end, since a full list of ten pairs has no room for a NUL.
        // An odd last character is not checked, and is_adjacent does not read it either.
        int len = static_cast<int>(strnlen(k.neighbors, sizeof k.neighbors));
        int pairs = len / 2;
        for (int p = 0; p < pairs; ++p) {
            char hi = k.neighbors[2 * p], lo = k.neighbors[2 * p + 1];
            // A pair that is not two digits becomes 0, so the range test below refuses it together
            // with 00 and numbers above 30.
            int n = is_digit(hi) && is_digit(lo) ? (hi - '0') * 10 + (lo - '0') : 0;
            if (n < 1 || n > COUNTRY_COUNT) {
                std::snprintf(msg, size, tr(T_BAD_NEIGHBOUR),
                              c + 1, p + 1);
                return 0;
            }
        }
        int letters = static_cast<int>(strnlen(k.entry_sides, sizeof k.entry_sides));
        // Each neighbour pair needs an entry side at the same position: three pairs with two
        // letters are refused, while spare letters are allowed.
        if (letters < pairs) {
            std::snprintf(msg, size, tr(T_BAD_ENTRY_SIDES),
                          c + 1, letters, pairs);
            return 0;
        }
    }
    // Clears msg on success, so that an old message is not taken for a new one; with no room there
    // is no byte to clear.
    if (size) msg[0] = 0;
    return 1;
}

int16_t write_tables(const char* path, const Country* cs, const Busho* bs, bool* not_opened, int* error) {
    // Countries come first, then generals: tables_from_bytes finds each table by its place alone.
    const WriteChunk chunks[] = {
        {cs, SCENARIO_COUNTRIES_BYTES},
        {bs, SCENARIO_BUSHOS_BYTES},
    };
    return write_file_safely(path, chunks, 2, not_opened, error);
}

int16_t read_scenario(const char* path) {
    last_error[0] = 0;
    size_t got = 0;
    int16_t result = read_file_bytes(path, file_bytes, sizeof file_bytes, &got, nullptr, SCENARIO_FILE_LIMIT);
    if (result != READ_OK) {
        // The largest possible size is passed only to get the refusal text, as any size above the
        // limit gives the same words.
        if (result == READ_TOO_LARGE) std::snprintf(last_error, sizeof last_error, "%s", scenario_size_refusal(~size_t{0}));
        if (*refused_kind_words(result))
            std::snprintf(last_error, sizeof last_error, tr(T_NOT_A_FILE), refused_kind_words(result));
        return 0;
    }
    return scenario_from_bytes(file_bytes, got);
}

// Corrects the tables before checking them, so that the checks see the rulers the game will use.
// The given tables are already overwritten when a check refuses them, so a caller that must keep
// its old data passes spare ones, as scenario_from_bytes does.
int16_t scenario_tables_from_bytes(const void* bytes, size_t size, Country* cs, Busho* bs) {
    last_error[0] = 0;
    if (!tables_from_bytes(bytes, size, cs, bs)) {
        tell_short_file(size);
        return 0;
    }
    // The ruler stored in the file is replaced wherever a daimyo lives in the country; if two
    // share one, the higher slot wins. The range test keeps free slots and exiled daimyo from
    // indexing the country table.
    for (int i = 0; i < BUSHO_MAX; ++i) {
        if (bs[i].rank == RANK_DAIMYO && bs[i].country >= 0 && bs[i].country < COUNTRY_COUNT)
            cs[bs[i].country].ruler = static_cast<int16_t>(i);
        bs[i].action = bs[i].politics;
    }
    // Clans that hold a second country under a castle lord (shown numbers: country := owner).
    static const int ties[6][2] = {{5, 9}, {4, 2}, {7, 8}, {27, 20}, {26, 24}, {30, 24}};
    // Runs after the loop above, so that the owners already have their final rulers. The pair {5,
    // 9} sets cs[4].ruler from cs[8].ruler. No owner is itself a tied country, so the order of the
    // pairs does not matter.
    for (const auto& t : ties) cs[t[0] - 1].ruler = cs[t[1] - 1].ruler;
    if (!check_tables(cs, bs, last_error, sizeof last_error)) return 0;
    return figures_fit(cs, last_error, sizeof last_error) ? 1 : 0;
}

// The game's tables are written only after every check has passed, both together; the rest of the
// game record, such as the year, is not set here.
int16_t scenario_from_bytes(const void* bytes, size_t size) {
    if (!scenario_tables_from_bytes(bytes, size, scratch_countries, scratch_bushos)) return 0;
    std::memcpy(game.countries, scratch_countries, sizeof game.countries);
    std::memcpy(game.bushos, scratch_bushos, sizeof game.bushos);
    return 1;
}

const char* scenario_error() { return last_error; }

// Reads into its own static tables, so neither the game nor the scratch tables change, but
// last_error is overwritten. The size is judged first, and the returned text lives in a static
// buffer that the caller must not free.
const char* scenario_bytes_refusal(const void* bytes, size_t size) {
    static Country cs[COUNTRY_COUNT];
    static Busho bs[BUSHO_SLOTS];
    if (*scenario_size_refusal(size)) return scenario_size_refusal(size);
    if (scenario_tables_from_bytes(bytes, size, cs, bs)) return "";
    return last_error;
}

const char* scenario_size_refusal(size_t size) {
    // Static so that the returned pointer stays valid after the call; the limit is the only number
    // in the text, so a later call writes the same figure.
    static char text[80];
    if (size <= static_cast<size_t>(SCENARIO_FILE_LIMIT)) return "";
    std::snprintf(text, sizeof text, tr(T_SCENARIO_TOO_LARGE), SCENARIO_FILE_LIMIT);
    return text;
}
