// What a campaign did, year by year, for its summary at the end: the countries each player's
// clan held, its wars and the wars it won, the generals it gained and lost. Kept only while the
// program runs: the saved game holds none of it (its format stays as it is), so the record of
// a loaded game starts at the load and says so.
#pragma once
#include <cstdint>

#include "tables/game_state.h"

constexpr int CAMPAIGN_YEARS = 1024;  // years kept from the start; later ones are not counted

struct CampaignYear {
    int16_t held;  // countries at the end of the year (now, for the current year)
    int16_t wars, won, gained, lost;
};

struct CampaignRecord {
    int16_t start_year = 0, start_month = 0;
    int16_t loaded = 0;  // 1: the record starts at a saved game just loaded
    int16_t years = 0;   // years recorded, from start_year
    CampaignYear table[CAMPAIGN_YEARS][PLAYERS_MAX + 1] = {};  // by year, then player 1..8
};

extern CampaignRecord campaign;

// A new game, or a saved game just loaded: the record starts now.
void campaign_begin(bool loaded);
// Around each war's result: the generals serving each player before it, and then what the
// result changed. The end is counted once, by whichever comes first: fight_war after the
// result, or an ending inside it.
void campaign_war_starts();
void campaign_war_ends();
// Brings the year-by-year countries up to the current year.
void campaign_note_now();
