// Switching games in one process: the game that was playing is copied out of the World and
// the other copied in, as a program holding several games does between two of them.
#include <benchmark/benchmark.h>

#include "bench/bench_world.h"
#include "tables/world.h"

namespace {

void BM_WorldSwitch(benchmark::State& state) {
    bench_restore_state();
    static World kept[2];  // the two games held; static: a World is 100 KB
    kept[0] = kept[1] = world;
    kept[1].game.year = 1600;
    int playing = 0;
    for (auto _ : state) {
        kept[playing] = world;
        playing ^= 1;
        world = kept[playing];
        benchmark::DoNotOptimize(world.game.year);
    }
    bench_restore_state();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * sizeof(World)));
    state.counters["world_bytes"] = static_cast<double>(sizeof(World));
}
BENCHMARK(BM_WorldSwitch);

}  // namespace
