// The benchmark program: the shipped data first, then Google Benchmark's own runner.
#include <benchmark/benchmark.h>

#include "bench/bench_world.h"

int main(int argc, char** argv) {
    bench_open_world();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
