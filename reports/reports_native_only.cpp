// The page build's stand-ins for the balance and playability reports. The reports play their
// games in processes of their own, forked from the report's, and a page cannot fork; their
// code stays out of the page's program (an eighth of its download) and their options are
// read as on the machine, so that a wrong one is still told apart from a report asked for.
#include <cstdio>
#include <cstdlib>

#include "reports/balance_report.h"
#include "reports/playability_report.h"
#include "reports/scripted_player.h"

int16_t balance_runs = 0;
const char* balance_csv_path = nullptr;
const char* balance_plot_path = nullptr;
int16_t playability_years = 0;
int16_t playability_jobs = 0;
uint8_t playability_strategies = (1 << STRATEGY_COUNT) - 1;
uint8_t playability_tempers = 3;
const char* const strategy_names[STRATEGY_COUNT] = {"rest", "develop", "conquer"};

namespace {

[[noreturn]] void refuse(const char* option) {
    std::fprintf(stderr, "rediz: %s needs the program built for the machine: the page cannot run a report\n",
                 option);
    std::exit(2);
}

}  // namespace

void run_balance_report(const char*, const HostOptions&) { refuse("--runs"); }
void run_playability_report(const char*, const HostOptions&) { refuse("--playability"); }
