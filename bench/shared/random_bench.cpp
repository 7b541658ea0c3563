// The battle reseeds its generator from the tick time on every tick, so seeding must stay cheap.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "shared/random/Random.h"

namespace {

using Korvane::CxShared::Random;

void BM_ConstructSeeded(benchmark::State& state) {
    std::int32_t seed = 1718000000;
    for (auto _ : state) {
        // Each pass gets a seed one higher than the last, so the time covers seeding from new
        // values as a tick would.
        Random r(seed++);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ConstructSeeded);

void BM_Reseed(benchmark::State& state) {
    // Built outside the loop so that only Reseed is timed; the seed 0 is replaced on the first
    // pass.
    Random r(0);
    std::int32_t seed = 1718000000;
    for (auto _ : state) {
        r.Reseed(seed++);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Reseed);

void BM_SeedAnd100Draws(benchmark::State& state) {
    std::int32_t seed = 1718000000;
    for (auto _ : state) {
        Random r(seed++);
        std::int32_t sum = 0;
        for (int i = 0; i < 100; ++i)
            sum += r.Next(1000);
        // Nothing else reads the sum, so without this the compiler could drop the 100 draws.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SeedAnd100Draws);

void BM_Draw(benchmark::State& state) {
    Random r(42);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.Next());
}
BENCHMARK(BM_Draw);

}  // namespace
