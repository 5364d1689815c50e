/*
 * Answers questions about the global game record and runs its random generator. The country and
 * general queries scan the tables on each call, so they see any change at once. The generator's
 * whole state is game.rand_next, so a copy of the record resumes the same sequence. game_rand
 * takes one step, while game_rand_fill and game_rand_skip jump up to 128 steps through a table
 * computed at compile time, and leave the state where single draws would.
 */
#include "tables/game_state.h"

#include <cstring>

#include "tables/world.h"

// Seed point of each country's region on the strategic-map picture, relative to its corner.
const Point16 country_pos[COUNTRY_COUNT] = {
    {270, 21}, {241, 8},  {265, 35}, {236, 45}, {234, 61}, {237, 87}, {210, 41}, {212, 61},
    {220, 83}, {203, 82}, {170, 75}, {189, 29}, {146, 51}, {154, 59}, {159, 74}, {145, 82},
    {120, 53}, {126, 92}, {141, 62}, {118, 77}, {103, 44}, {90, 65},  {68, 63},  {65, 71},
    {65, 48},  {59, 50},  {73, 91},  {67, 104}, {49, 97},  {14, 71},
};

// When to is not found, game.entry_side keeps its earlier value, so it belongs to this pair only
// after a result of 1.
int16_t is_adjacent(int from, int to) {
    int len =
            static_cast<int>(strnlen(game.countries[from].neighbors, sizeof game.countries[from].neighbors));
    // An odd last digit is ignored: a length of 5 gives pairs 0 and 1, and an empty list gives
    // none.
    for (int k = 0; k <= len / 2 - 1; ++k) {
        if (neighbor_at(game.countries[from], k) == to) {
            game.entry_side = k < static_cast<int>(sizeof game.countries[from].entry_sides)
                             ? game.countries[from].entry_sides[k]
                             : 0;
            return 1;
        }
    }
    return 0;
}

int16_t count_busho(int c) {
    int16_t n = 0;
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country == c) ++n;
    return n;
}

int16_t total_soldiers(int c) {
    uint16_t sum = 0;  // a 16-bit sum: a crowded country's total wraps, as the rules count it
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country == c) sum = static_cast<uint16_t>(sum + game.bushos[i].soldiers);
    return static_cast<int16_t>(sum);
}

// A castle lord comes before a daimyo even when the daimyo has the lower slot; within one rank the
// lowest slot wins.
int16_t find_castle_lord(int c) {
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].rank == RANK_LORD && game.bushos[i].country == c) return static_cast<int16_t>(i);
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].rank == RANK_DAIMYO && game.bushos[i].country == c) return static_cast<int16_t>(i);
    return -1;
}

int16_t player_daimyo(int p) {
    for (const Country& c : game.countries)
        if (c.is_player == p) return c.ruler;
    return -1;
}

// The classic portable generator: next := next * 1103515245 + 12345, draw := (next / 65536) % 32768.

void game_srand(unsigned seed) { game.rand_next = seed; }

int16_t game_rand() {
    game.rand_next = game.rand_next * 1103515245u + 12345u;
    return static_cast<int16_t>((game.rand_next / 65536u) % 32768u);
}

namespace {

// k steps of the generator at once: next_k = mul[k] * next + add[k] (mod 2^32), so that the
// draws of a run do not wait on one another.
constexpr int JUMPS = 128;
struct Jumps {
    uint32_t mul[JUMPS + 1];
    uint32_t add[JUMPS + 1];
};
// Each entry is one more generator step applied to the entry before it, so add[1] is 12345 and
// add[2] is 12345 * 1103515245 + 12345; unsigned wrapping supplies the mod 2^32.
constexpr Jumps make_jumps() {
    Jumps j{};
    j.mul[0] = 1;
    j.add[0] = 0;
    for (int k = 1; k <= JUMPS; ++k) {
        j.mul[k] = j.mul[k - 1] * 1103515245u;
        j.add[k] = j.add[k - 1] * 1103515245u + 12345u;
    }
    return j;
}
constexpr Jumps jumps = make_jumps();

}  // namespace

void game_rand_fill(int16_t* out, int count) {
    while (count > 0) {
        int run = count < JUMPS ? count : JUMPS;
        uint32_t from = game.rand_next;
        for (int k = 0; k < run; ++k) {
            // Uses entry k + 1 because the first draw already lies one step past the state.
            uint32_t next = jumps.mul[k + 1] * from + jumps.add[k + 1];
            out[k] = static_cast<int16_t>((next / 65536u) % 32768u);
        }
        // Moves the state past this run before the next one starts: 300 draws go as 128, 128 and
        // 44.
        game.rand_next = jumps.mul[run] * from + jumps.add[run];
        out += run;
        count -= run;
    }
}

void game_rand_skip(int count) {
    for (; count > 0; count -= JUMPS) {
        int run = count < JUMPS ? count : JUMPS;
        game.rand_next = jumps.mul[run] * game.rand_next + jumps.add[run];
    }
}

NameText name_text(const char (&field)[20]) {
    NameText t{};
    std::memcpy(t.s, field, sizeof field);
    t.s[20] = 0;
    return t;
}

// Accepts slot 200 too, as the bound is BUSHO_SLOTS; an index outside the table gives an empty
// name.
NameText busho_name(int i) {
    if (i < 0 || i >= BUSHO_SLOTS) return NameText{};
    return name_text(game.bushos[i].name);
}

NameText country_name(int c) {
    if (c < 0 || c >= COUNTRY_COUNT) return NameText{};
    return name_text(game.countries[c].name);
}
