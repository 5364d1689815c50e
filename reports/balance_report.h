// The balance report: many computer-only games of one scenario, and for each of its clans how
// often it united the land, in which year (the median), how often it was destroyed and in
// which year (the median), and how many countries it held at the end (the mean).
#pragma once
#include <cstdint>

#include "reports/balance_history.h"
#include "tables/game_state.h"
#include "host/host.h"


// The outcome of one game as its process reports it: the ruler of every country when the
// game ended, and the date it ended on.
struct BalanceGame {
    int16_t year;
    int16_t month;
    int16_t rulers[COUNTRY_COUNT];
};

// Plays balance_runs games of autoplay_years years each on the scenario, seeds
// options.seed (0 when not given), +1, ... wrapping past 255, several at once on a machine
// with several cores; prints the report on standard output (UTF-8) and ends the program:
// status 0, or 1 when the scenario cannot be read or a game did not run to its end.
[[noreturn]] void run_balance_report(const char* scenario_path, const HostOptions& options);
