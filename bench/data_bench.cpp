// Loading the game's three data files as start-up does.
#include <benchmark/benchmark.h>

#include "battle/war.h"
#include "bench/bench_world.h"
#include "tables/scenario_file.h"
#include "game/startup.h"

namespace {

// Measures reading the scenario with its checks and corrections, preloading pictures 1-15
// and checking the whole battlefield file: the files start-up reads before the title.
void BM_LoadDataFiles(benchmark::State& state) {
    char msg[160];
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_scenario(SCENARIO_DEFAULT_FILE));
        preload_pictures();
        benchmark::DoNotOptimize(check_battlefield_file(msg, sizeof msg));
    }
    bench_restore_state();
}
BENCHMARK(BM_LoadDataFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
