#include "ai/turn_survey.h"
#include "tables/world.h"

#include <bit>
#include <cstddef>
#include <cstring>

TurnSurvey turn_survey;

namespace {

// soldiers, training, country and rank lie side by side in a record: one eight-byte read
// takes them, and the mask drops the training, which no figure depends on.
static_assert(offsetof(Busho, training) == offsetof(Busho, soldiers) + 2);
static_assert(offsetof(Busho, country) == offsetof(Busho, soldiers) + 4);
static_assert(offsetof(Busho, rank) == offsetof(Busho, soldiers) + 6);
static_assert(std::endian::native == std::endian::little, "the mask takes the soldiers as the low bytes");
constexpr uint64_t COUNTED_FIELDS = 0xFFFFFFFF0000FFFFull;

// The eight bytes from the soldiers on, training included.
uint64_t field_bytes(int i) {
    uint64_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(&game.bushos[i]) + offsetof(Busho, soldiers), sizeof v);
    return v;
}
uint64_t counted_fields(int i) { return field_bytes(i) & COUNTED_FIELDS; }
int16_t soldiers_of(uint64_t v) { return static_cast<int16_t>(v & 0xFFFF); }
int16_t country_of(uint64_t v) { return static_cast<int16_t>((v >> 32) & 0xFFFF); }
int16_t rank_of(uint64_t v) { return static_cast<int16_t>(v >> 48); }

constexpr uint16_t NO_SEAT = 0xFFFF;
constexpr int WORDS = (BUSHO_MAX + 63) / 64;

// A castle lord is the lowest lord, else the lowest daimyo: the lowest of these keys.
uint16_t seat_key(int i, int16_t rank) {
    return rank == RANK_LORD     ? static_cast<uint16_t>(i)
           : rank == RANK_DAIMYO ? static_cast<uint16_t>(BUSHO_MAX + i)
                                 : NO_SEAT;
}

struct Counts {
    bool valid = false;
    uint64_t counted[BUSHO_MAX];               // each slot's fields as last counted
    uint64_t members[COUNTRY_COUNT][WORDS];    // a bit for every general of the country
    uint16_t soldiers[COUNTRY_COUNT];          // summed in 16 bits, wrapping as total_soldiers does
    int16_t generals[COUNTRY_COUNT];
    uint16_t seat[COUNTRY_COUNT];              // lowest seat key among the members
};

Counts counts;

bool in_range(int16_t c) { return static_cast<unsigned>(c) < static_cast<unsigned>(COUNTRY_COUNT); }

void recount_seat(int c) {
    uint16_t best = NO_SEAT;
    for (int w = 0; w < WORDS; ++w)
        for (uint64_t bits = counts.members[c][w]; bits; bits &= bits - 1) {
            int i = w * 64 + __builtin_ctzll(bits);
            uint16_t key = seat_key(i, game.bushos[i].rank);
            if (key < best) best = key;
        }
    counts.seat[c] = best;
}

void count_everything() {
    counts = Counts{};
    for (uint16_t& s : counts.seat) s = NO_SEAT;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        uint64_t v = counted_fields(i);
        counts.counted[i] = v;
        int16_t c = country_of(v);
        if (!in_range(c)) continue;
        counts.members[c][i / 64] |= uint64_t{1} << (i % 64);
        counts.soldiers[c] = static_cast<uint16_t>(counts.soldiers[c] + static_cast<uint16_t>(soldiers_of(v)));
        ++counts.generals[c];
        uint16_t key = seat_key(i, rank_of(v));
        if (key < counts.seat[c]) counts.seat[c] = key;
    }
    counts.valid = true;
}

// The slots whose counted fields differ from the values last counted, into changed; their
// number. Four slots are compared at a time, with one test: most turns change a handful, so
// this pass is kept free of everything else.
int find_changes(int16_t* changed) {
    static_assert(BUSHO_MAX % 4 == 0);
    const char* at = reinterpret_cast<const char*>(game.bushos) + offsetof(Busho, soldiers);
    const uint64_t* was = counts.counted;
    int n = 0;
    for (int i = 0; i < BUSHO_MAX; i += 4, at += 4 * sizeof(Busho), was += 4) {
        uint64_t v[4];
        for (int k = 0; k < 4; ++k) std::memcpy(&v[k], at + k * sizeof(Busho), sizeof v[k]);
        uint64_t differ = (v[0] ^ was[0]) | (v[1] ^ was[1]) | (v[2] ^ was[2]) | (v[3] ^ was[3]);
        if ((differ & COUNTED_FIELDS) == 0) continue;
        for (int k = 0; k < 4; ++k)
            if ((v[k] ^ was[k]) & COUNTED_FIELDS) changed[n++] = static_cast<int16_t>(i + k);
    }
    return n;
}

// Carries over what changed in the slots since they were last counted.
void count_changes() {
    if (!counts.valid) return count_everything();
    int16_t changed[BUSHO_MAX];
    int n = find_changes(changed);
    uint32_t reseat = 0;  // countries whose lowest seat may have left
    for (int k = 0; k < n; ++k) {
        int i = changed[k];
        uint64_t now = counted_fields(i);
        uint64_t was = counts.counted[i];
        counts.counted[i] = now;
        uint64_t bit = uint64_t{1} << (i % 64);
        int16_t from = country_of(was), to = country_of(now);
        if (in_range(from)) {
            counts.members[from][i / 64] &= ~bit;
            counts.soldiers[from] = static_cast<uint16_t>(counts.soldiers[from] - static_cast<uint16_t>(soldiers_of(was)));
            --counts.generals[from];
            if (counts.seat[from] == seat_key(i, rank_of(was)) && counts.seat[from] != NO_SEAT) reseat |= 1u << from;
        }
        if (in_range(to)) {
            counts.members[to][i / 64] |= bit;
            counts.soldiers[to] = static_cast<uint16_t>(counts.soldiers[to] + static_cast<uint16_t>(soldiers_of(now)));
            ++counts.generals[to];
            uint16_t key = seat_key(i, rank_of(now));
            if (key < counts.seat[to]) counts.seat[to] = key;
        }
    }
    for (; reseat; reseat &= reseat - 1) recount_seat(__builtin_ctz(reseat));
}

// The acting country when its number is not one of the thirty (a damaged table): a scan.
void count_own_by_scan(int c) {
    TurnSurvey& s = turn_survey;
    uint16_t sum = 0;
    int n = 0;
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country == c) {
            s.own[n++] = static_cast<int16_t>(i);
            sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(game.bushos[i].soldiers));
        }
    s.own_count = static_cast<int16_t>(n);
    s.own_soldiers = static_cast<int16_t>(sum);
}

bool is_own(int c) { return turn_survey.open && c == turn_survey.country; }

// While the survey is open it answers for the thirty countries; anything else goes to the tables.
bool surveyed(int c) { return turn_survey.open && c >= 0 && c < COUNTRY_COUNT; }

}  // namespace

void open_turn_survey() {
    TurnSurvey& s = turn_survey;
    count_changes();
    int c = game.current_country;
    s.country = game.current_country;
    if (in_range(game.current_country)) {
        int n = 0;
        for (int w = 0; w < WORDS; ++w)
            for (uint64_t bits = counts.members[c][w]; bits; bits &= bits - 1)
                s.own[n++] = static_cast<int16_t>(w * 64 + __builtin_ctzll(bits));
        s.own_count = counts.generals[c];
        s.own_soldiers = static_cast<int16_t>(counts.soldiers[c]);
    } else {
        count_own_by_scan(c);
    }
    s.open = true;
}

void close_turn_survey() { turn_survey.open = false; }

int16_t surveyed_soldiers(int c) {
    if (is_own(c)) return turn_survey.own_soldiers;
    return surveyed(c) ? static_cast<int16_t>(counts.soldiers[c]) : total_soldiers(c);
}

int16_t surveyed_generals(int c) {
    if (is_own(c)) return turn_survey.own_count;
    return surveyed(c) ? counts.generals[c] : count_busho(c);
}

int16_t surveyed_castle_lord(int c) {
    if (!surveyed(c)) return find_castle_lord(c);
    uint16_t key = counts.seat[c];
    return static_cast<int16_t>(key < BUSHO_MAX ? key : key < 2 * BUSHO_MAX ? key - BUSHO_MAX : -1);
}

const int16_t* surveyed_own_generals(int* n) {
    if (!is_own(game.current_country)) return nullptr;
    *n = turn_survey.own_count;
    return turn_survey.own;
}
