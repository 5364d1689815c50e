// The page build's stand-ins for the balance and playability reports. The reports play their
// games in processes of their own, forked from the report's, and a page cannot fork; their
// code stays out of the page's program (an eighth of its download) and their options are
// read as on the machine, so that a wrong one is still told apart from a report asked for.
#include <cstdio>
#include <cstdlib>

#include "reports/balance_report.h"
#include "reports/playability_report.h"
#include "reports/scripted_player.h"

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
