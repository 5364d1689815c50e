// The playability report: how the scenario plays, for the one who plays it. The January
// table (which orders each clan can give at once, whether its lords can command a defence,
// how many months until its first domestic order and conscription), computer-only games over
// the years (clans standing, conquests, strong garrisons, unifications, the clans lost in the
// first year), and scripted players of every clan (reports/scripted_player.h) on every seed.
#pragma once
#include <cstdint>
#include <cstdio>

#include "host/host.h"


// Plays the report's games on the scenario, seeds options.seed (0 when not given), +1, ...
// (balance_runs of them, or all 256 when none was asked for), several at once; prints the
// report on standard output (UTF-8) and ends the program: status 0, or 1 when the scenario
// cannot be read, a file cannot be written or a game did not run to its end. Writes the CSV
// and the plot of balance_csv_path and balance_plot_path when they are set.
[[noreturn]] void run_playability_report(const char* scenario_path, const HostOptions& options);

// The longest a scripted player plays: `rest` and `develop` 20 years, `conquer` 100 (or the
// report's years when fewer).
int scripted_player_years(int strategy, int report_years);
