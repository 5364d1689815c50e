// The endless cycle of months: shuffle, prices, events, thirty turns, action points, calendar.
#pragma once
#include <cstdint>

// Plays month after month until the game ends; returns how it ended (GAME_QUIT, ...).
int16_t run_months();
// One month from the shuffle to the calendar's step; it stops at once when the game ends
// (game_ended()) and leaves the rest of the month unplayed.
void play_month();
void monthly_events();
