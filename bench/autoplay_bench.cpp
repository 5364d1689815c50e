// One month of computer-only play on the shipped scenario, as autoplay runs it.
#include <benchmark/benchmark.h>

#include "bench/bench_world.h"
#include "game/autoplay.h"
#include "tables/game_state.h"
#include "game/monthly_cycle.h"

namespace {

// Measures one whole simulated month (shuffle, prices, events, thirty computer turns and
// their wars resolved) on the shipped scenario; items/s is simulated months a second.
void BM_AutoplayMonth(benchmark::State& state) {
    bench_restore_state();
    game_srand(1);
    int64_t restarts = 0;
    for (auto _ : state) {
        // Uniting the land ends the program, and a clan of twenty countries could take the
        // last ten within one month (a conquered country acts again under its new owner);
        // the game starts over from 1560 well before, so every iteration is a whole month.
        if (autoplay_census().largest_countries >= 20) {
            bench_restore_state();
            ++restarts;
        }
        play_month();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(BM_AutoplayMonth);

}  // namespace
