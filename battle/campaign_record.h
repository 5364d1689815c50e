// What a campaign did, year by year, for its summary at the end: the countries each player's
// clan held, its wars and the wars it won, the generals it gained and lost. Kept only while the
// program runs: the saved game holds none of it (its format stays as it is), so the record of
// a loaded game starts at the load and says so.
#pragma once
#include <cstdint>

#include "tables/world.h"

// A new game, or a saved game just loaded: the record starts now.
void campaign_begin(bool loaded);
// Around each war's result: the generals serving each player before it, and then what the
// result changed. The end is counted once, by whichever comes first: fight_war after the
// result, or an ending inside it.
void campaign_war_starts();
void campaign_war_ends();
// Brings the year-by-year countries up to the current year.
void campaign_note_now();
