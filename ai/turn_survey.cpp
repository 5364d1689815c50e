#include "ai/turn_survey.h"

TurnSurvey turn_survey;

namespace {

void count_own() {
    TurnSurvey& s = turn_survey;
    uint16_t sum = 0;  // 16 bits, wrapping as total_soldiers does
    s.own_count = 0;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        if (bushos[i].country != s.country) continue;
        sum = static_cast<uint16_t>(sum + bushos[i].soldiers);
        s.own[s.own_count++] = static_cast<int16_t>(i);
    }
    s.own_soldiers = static_cast<int16_t>(sum);
    s.own_counted = true;
}

void count_all() {
    TurnSurvey& s = turn_survey;
    uint16_t sums[COUNTRY_COUNT] = {};
    int16_t first_daimyo[COUNTRY_COUNT];
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        s.generals[c] = 0;
        s.castle_lord[c] = -1;
        first_daimyo[c] = -1;
    }
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = bushos[i];
        int c = b.country;
        if (c < 0 || c >= COUNTRY_COUNT) continue;
        sums[c] = static_cast<uint16_t>(sums[c] + b.soldiers);
        ++s.generals[c];
        if (b.rank == RANK_LORD && s.castle_lord[c] == -1) s.castle_lord[c] = static_cast<int16_t>(i);
        if (b.rank == RANK_DAIMYO && first_daimyo[c] == -1) first_daimyo[c] = static_cast<int16_t>(i);
    }
    // A country without a castle lord is held by its daimyo.
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        s.soldiers[c] = static_cast<int16_t>(sums[c]);
        if (s.castle_lord[c] == -1) s.castle_lord[c] = first_daimyo[c];
    }
    s.all_counted = true;
}

bool answers_for(int c) {
    if (!turn_survey.open || c < 0 || c >= COUNTRY_COUNT) return false;
    if (c == turn_survey.country && !turn_survey.own_counted) count_own();
    if (c != turn_survey.country && !turn_survey.all_counted) count_all();
    return true;
}

}  // namespace

void open_turn_survey() {
    turn_survey.open = true;
    turn_survey.own_counted = false;
    turn_survey.all_counted = false;
    turn_survey.country = current_country;
}

void close_turn_survey() { turn_survey.open = false; }

int16_t surveyed_soldiers(int c) {
    if (!answers_for(c)) return total_soldiers(c);
    return c == turn_survey.country ? turn_survey.own_soldiers : turn_survey.soldiers[c];
}

int16_t surveyed_generals(int c) {
    if (!answers_for(c)) return count_busho(c);
    return c == turn_survey.country ? turn_survey.own_count : turn_survey.generals[c];
}

int16_t surveyed_castle_lord(int c) {
    if (!turn_survey.open || c < 0 || c >= COUNTRY_COUNT) return find_castle_lord(c);
    if (!turn_survey.all_counted) count_all();
    return turn_survey.castle_lord[c];
}

const int16_t* surveyed_own_generals(int* n) {
    if (!turn_survey.open || turn_survey.country != current_country || current_country < 0 ||
        current_country >= COUNTRY_COUNT)
        return nullptr;
    if (!turn_survey.own_counted) count_own();
    *n = turn_survey.own_count;
    return turn_survey.own;
}
