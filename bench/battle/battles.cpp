// Complete bot-against-bot battles headless on one core (about 1,400 ticks each). The rate of
// interest is battles per second ("items_per_second").

#include <benchmark/benchmark.h>

#include <string>

#include "battle/headless/BattleRunner.h"

using namespace Korvane::CxClient;

namespace {

std::string Data(const char* name) {
    return std::string(CX_SOURCE_DIR) + "/tests/battle/data/" + name;
}

const BattleRunner& Runner() {
    static const BattleRunner runner(
        ReadJsonFile<Korvane::CxShared::GameParam>(Data("test_game_param.json")),
        ReadJsonFile<Korvane::CxShared::PlayerProfile>(Data("test_profile_ours.json")),
        ReadJsonFile<Korvane::CxShared::PlayerProfile>(Data("test_profile_theirs.json")));
    return runner;
}

// hash_every: the state hashed after every this-many ticks (0: only at the end). 64 is the
// server's replay; 1 the per-tick check of the tools and the golden recordings.
void CompleteBattles(benchmark::State& state) {
    BotRunOptions options;
    options.hashEvery = static_cast<std::int32_t>(state.range(0));
    std::int64_t ticks = 0;
    int seed = 1;
    for (auto _ : state) {
        options.seed = seed++;
        const BattleRecording battle = Runner().RunBots(options);
        ticks += battle.result.ticks;
        benchmark::DoNotOptimize(battle.result.finalHash);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ticks_per_battle"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
}
BENCHMARK(CompleteBattles)->Arg(0)->Arg(1)->Arg(64)->ArgName("hash_every")->Unit(benchmark::kMillisecond);

// The replay as the server's referee runs it (hash_every 64), hashing every tick (1) and only at
// the end (0), side by side on one battle.
void ReplayGolden(benchmark::State& state) {
    auto golden = ReadJsonFile<BattleRecording>(Data("golden_battle.json"));
    golden.hashEvery = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        const BattleRecording replayed = Runner().Replay(golden);
        benchmark::DoNotOptimize(replayed.result.finalHash);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReplayGolden)->Arg(0)->Arg(1)->Arg(64)->ArgName("hash_every")->Unit(benchmark::kMillisecond);

}  // namespace
