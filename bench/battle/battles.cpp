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

void CompleteBattles(benchmark::State& state) {
    BotRunOptions options;
    options.hashTicks = state.range(0) != 0;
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
BENCHMARK(CompleteBattles)->Arg(0)->Arg(1)->ArgName("hash_every_tick")->Unit(benchmark::kMillisecond);

void ReplayGolden(benchmark::State& state) {
    const auto golden = ReadJsonFile<BattleRecording>(Data("golden_battle.json"));
    for (auto _ : state) {
        const BattleRecording replayed = Runner().Replay(golden);
        benchmark::DoNotOptimize(replayed.result.finalHash);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReplayGolden)->Unit(benchmark::kMillisecond);

}  // namespace
