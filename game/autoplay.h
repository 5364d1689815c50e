// Computer-only play for simulation and balance: no player clan, every pause instant.
#pragma once
#include <cstdint>

// Runs the autoplay game on the scenario and ends the program (status 0) when it is over.
[[noreturn]] void run_autoplay(const char* scenario_path);
// Called by the monthly cycle after the calendar moved on; ends the game (GAME_YEARS_OUT) when
// the years are over (printing the final line) and prints one line at each new year.
void autoplay_after_month();
// Called by the unification ending instead of its screen when autoplay is on.
void autoplay_unified();

// The clans as they stand: how many, and the largest with its number of countries.
struct AutoplayCensus {
    int16_t clans;
    int16_t largest;  // the largest clan's daimyo
    int16_t largest_countries;
};
AutoplayCensus autoplay_census();
