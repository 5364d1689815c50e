#include "ai/turn_survey.h"

TurnSurvey turn_survey;

namespace {

// Counts every country in one pass over the slots. Each general adds to its country's figures
// in memory, and generals of one country often stand side by side, so that each addition would
// wait on the one before: the even and the odd slots keep figures of their own, joined at the
// end. A castle lord is the lowest lord, else the lowest daimyo: the lowest key of the two.
void count_all() {
    TurnSurvey& s = turn_survey;
    constexpr int NONE = COUNTRY_COUNT;  // the generals of no country, or of a damaged number
    constexpr uint64_t ONE_GENERAL = uint64_t{1} << 32;  // below it the soldiers, which never carry
    uint64_t figures[2][COUNTRY_COUNT + 1] = {};
    uint16_t seat[2][COUNTRY_COUNT + 1];
    for (auto& half : seat)
        for (uint16_t& k : half) k = 0xFFFF;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = bushos[i];
        int h = i & 1;
        int c = static_cast<unsigned>(b.country) < static_cast<unsigned>(COUNTRY_COUNT) ? b.country : NONE;
        figures[h][c] += ONE_GENERAL | static_cast<uint16_t>(b.soldiers);
        uint16_t key = b.rank == RANK_LORD ? static_cast<uint16_t>(i)
                       : b.rank == RANK_DAIMYO ? static_cast<uint16_t>(BUSHO_MAX + i)
                                               : uint16_t{0xFFFF};
        seat[h][c] = key < seat[h][c] ? key : seat[h][c];
    }
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        uint64_t f = figures[0][c] + figures[1][c];
        uint16_t key = seat[0][c] < seat[1][c] ? seat[0][c] : seat[1][c];
        s.tally[c].soldiers = static_cast<int16_t>(static_cast<uint16_t>(f));  // wraps as total_soldiers does
        s.tally[c].generals = static_cast<int16_t>(f >> 32);
        s.tally[c].castle_lord = static_cast<int16_t>(key < BUSHO_MAX ? key : key < 2 * BUSHO_MAX ? key - BUSHO_MAX : -1);
    }
    s.all_counted = true;
}

// The acting country: its generals in ascending order, their number and their soldiers.
void count_own(int c) {
    TurnSurvey& s = turn_survey;
    uint16_t sum = 0;
    int n = 0;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        unsigned here = bushos[i].country == c;
        s.own[n] = static_cast<int16_t>(i);
        n += here;
        sum = static_cast<uint16_t>(sum + (static_cast<uint16_t>(bushos[i].soldiers) & -here));
    }
    s.own_count = static_cast<int16_t>(n);
    s.own_soldiers = static_cast<int16_t>(sum);
}

bool is_own(int c) { return turn_survey.open && c == turn_survey.country; }

const CountryTally* tally_of(int c) {
    TurnSurvey& s = turn_survey;
    if (!s.open || c < 0 || c >= COUNTRY_COUNT) return nullptr;
    if (!s.all_counted) count_all();
    return &s.tally[c];
}

}  // namespace

void open_turn_survey() {
    TurnSurvey& s = turn_survey;
    s.all_counted = false;
    s.country = current_country;
    count_own(current_country);
    s.open = true;
}

void close_turn_survey() { turn_survey.open = false; }

int16_t surveyed_soldiers(int c) {
    if (is_own(c)) return turn_survey.own_soldiers;
    const CountryTally* t = tally_of(c);
    return t ? t->soldiers : total_soldiers(c);
}

int16_t surveyed_generals(int c) {
    if (is_own(c)) return turn_survey.own_count;
    const CountryTally* t = tally_of(c);
    return t ? t->generals : count_busho(c);
}

int16_t surveyed_castle_lord(int c) {
    const CountryTally* t = tally_of(c);
    return t ? t->castle_lord : find_castle_lord(c);
}

const int16_t* surveyed_own_generals(int* n) {
    if (!is_own(current_country)) return nullptr;
    *n = turn_survey.own_count;
    return turn_survey.own;
}
