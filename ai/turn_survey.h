// What the computer's turn reads again and again while it weighs its neighbours and its
// development: the acting country's soldiers and generals (in index order), and every
// country's soldiers, generals and castle lord. A turn opens the survey when it begins and
// each part is counted the first time it is asked for. Nothing the turn does before its one
// act changes these figures; the act comes last, and a war closes the survey before it moves
// anyone, so the figures are never read stale.
#pragma once
#include <cstdint>

#include "game/game_state.h"

struct TurnSurvey {
    bool open = false;
    bool own_counted = false;  // the acting country's part
    bool all_counted = false;  // every country's part
    int16_t country = -1;      // the acting country it was opened for
    int16_t own_soldiers = 0;  // as total_soldiers answers
    int16_t own_count = 0;
    int16_t own[BUSHO_MAX];  // the acting country's generals, ascending
    int16_t soldiers[COUNTRY_COUNT];
    int16_t generals[COUNTRY_COUNT];
    int16_t castle_lord[COUNTRY_COUNT];  // as find_castle_lord answers
};

extern TurnSurvey turn_survey;

// Opens the survey for current_country; closing it sends every question back to the tables.
void open_turn_survey();
void close_turn_survey();

// The same answers as total_soldiers, count_busho and find_castle_lord, from the survey while
// it is open and from the tables otherwise.
int16_t surveyed_soldiers(int c);
int16_t surveyed_generals(int c);
int16_t surveyed_castle_lord(int c);
// The acting country's generals in ascending order (n set to their number), or null when no
// survey is open for current_country.
const int16_t* surveyed_own_generals(int* n);
