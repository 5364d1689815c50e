// What the computer's turn reads again and again while it weighs its neighbours and its
// development: the acting country's generals in index order and their soldiers, and every
// country's soldiers, generals and castle lord. Nothing the turn does before its one act
// changes these figures; the act comes last, and a war closes the survey before it moves
// anyone, so the figures are never read stale.
//
// The figures are kept from one turn to the next: opening the survey compares the fields
// they depend on (soldiers, country, rank) slot by slot with the values last counted and
// carries only the differences over. Whatever changed the tables in between (an act, a war,
// a loaded game, a test) is found the same way, so nothing has to report its changes.
#pragma once
#include <cstdint>

#include "tables/game_state.h"

struct TurnSurvey {
    bool open = false;
    int16_t country = -1;  // the acting country it was opened for
    int16_t own_count = 0;
    int16_t own_soldiers = 0;
    int16_t own[BUSHO_MAX];  // the acting country's generals, ascending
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
