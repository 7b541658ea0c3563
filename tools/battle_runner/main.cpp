// Headless battle runner.
//
//   battle_runner bots   --config GAMEPARAM --ours PROFILE --theirs PROFILE
//                        [--seed N] [--count K] [--out RECORDING]
//   battle_runner replay --config GAMEPARAM --ours PROFILE --theirs PROFILE --recording RECORDING
//   battle_runner pvp    --config GAMEPARAM --ours PROFILE --theirs PROFILE
//                        [--seed N] [--count K] [--out PREFIX]
//
// "bots" plays K complete battles (seeds N, N+1, ...) with a bot on each side and prints each
// result as one JSON line; with --out it writes the recording (inputs, per-tick hashes, result) of
// the first. "replay" runs a recording's inputs in a fresh state and compares hashes and result;
// it exits with 1 at the first difference. "pvp" plays K online battles from both sides at once
// (ours is side 0, theirs side 1; a bot on each side, a relay in the server's place) and checks
// tick by tick that the two clients computed the same battle; it prints one JSON line per battle
// and exits with 1 when any battle diverged. With --out it writes the two recordings of the first
// (PREFIX.side0.json, PREFIX.side1.json), each replayable with "replay". For a battle that
// diverged it writes to stderr the members the two states differ in at the first divergent tick.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "battle/headless/BattleRunner.h"
#include "battle/headless/PvpRunner.h"
#include "shared/battle/StateMembers.h"

using namespace Korvane::CxClient;
using Korvane::CxShared::GameParam;
using Korvane::CxShared::PlayerProfile;
using Korvane::CxShared::Serialization::Serializer;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: battle_runner bots|replay|pvp --config FILE --ours FILE --theirs FILE "
                 "[--seed N] [--count K] [--out FILE] [--recording FILE]\n");
    return 2;
}

int Pvp(const GameParam& param, const PlayerProfile& first, const PlayerProfile& second, std::int32_t seed,
        int count, const std::string& out) {
    const PvpRunner runner(param, first, second);
    int diverged = 0;
    for (int i = 0; i < count; ++i) {
        PvpRunOptions options;
        options.seed = seed + i;
        const PvpRunReport report = runner.Run(options);
        std::printf("{\"seed\":%d,\"agreed\":%s,\"firstDivergentTick\":%lld,\"side0\":%s,\"side1\":%s}\n",
                    options.seed, report.Agreed() ? "true" : "false",
                    static_cast<long long>(report.firstDivergentTick),
                    Serializer::ToJson(report.sides[0].result).c_str(),
                    Serializer::ToJson(report.sides[1].result).c_str());
        if (!report.Agreed())
            ++diverged;
        if (report.firstDivergentTick >= 0) {
            // What the two sides differ in at that tick, by member.
            const BattleRunner side0(param, first, second), side1(param, second, first);
            const auto differences = Korvane::CxShared::CompareStateDumps(
                side0.DumpAfterTick(report.sides[0], report.firstDivergentTick),
                side1.DumpAfterTick(report.sides[1], report.firstDivergentTick));
            for (const std::string& difference : differences)
                std::fprintf(stderr, "seed %d, tick %lld: %s\n", options.seed,
                             static_cast<long long>(report.firstDivergentTick), difference.c_str());
        }
        if (i == 0 && !out.empty()) {
            for (int side = 0; side < 2; ++side) {
                WriteTextFile(out + ".side" + std::to_string(side) + ".json",
                              Serializer::ToJson(report.sides[side], true) + "\n");
            }
        }
    }
    if (diverged > 0)
        std::fprintf(stderr, "battle_runner: %d of %d battles diverged\n", diverged, count);
    return diverged > 0 ? 1 : 0;
}

int Replay(const BattleRunner& runner, const std::string& path) {
    const auto recording = ReadJsonFile<BattleRecording>(path);
    const BattleRecording replayed = runner.Replay(recording);
    const std::size_t n = std::min(recording.tickHashes.size(), replayed.tickHashes.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (recording.tickHashes[i] != replayed.tickHashes[i]) {
            std::printf("tick %zu differs: recorded %s, replayed %s\n", i, recording.tickHashes[i].c_str(),
                        replayed.tickHashes[i].c_str());
            return 1;
        }
    }
    if (recording.tickHashes.size() != replayed.tickHashes.size()) {
        std::printf("tick counts differ: recorded %zu, replayed %zu\n", recording.tickHashes.size(),
                    replayed.tickHashes.size());
        return 1;
    }
    if (!(recording.result == replayed.result)) {
        std::printf("results differ: recorded %s, replayed %s\n",
                    Serializer::ToJson(recording.result).c_str(),
                    Serializer::ToJson(replayed.result).c_str());
        return 1;
    }
    std::printf("identical: %zu ticks, %s\n", n, Serializer::ToJson(replayed.result).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> options;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key.rfind("--", 0) != 0)
            return Usage();
        options[key.substr(2)] = argv[i + 1];
    }
    if (!options.count("config") || !options.count("ours") || !options.count("theirs")) {
        return Usage();
    }
    try {
        BattleRunner runner(ReadJsonFile<GameParam>(options["config"]),
                            ReadJsonFile<PlayerProfile>(options["ours"]),
                            ReadJsonFile<PlayerProfile>(options["theirs"]));
        if (command == "replay") {
            if (!options.count("recording"))
                return Usage();
            return Replay(runner, options["recording"]);
        }
        if (command == "pvp") {
            return Pvp(runner.param(), ReadJsonFile<PlayerProfile>(options["ours"]),
                       ReadJsonFile<PlayerProfile>(options["theirs"]),
                       options.count("seed") ? std::stoi(options["seed"]) : 1,
                       options.count("count") ? std::stoi(options["count"]) : 1,
                       options.count("out") ? options["out"] : std::string());
        }
        if (command != "bots")
            return Usage();
        BotRunOptions run;
        run.seed = options.count("seed") ? std::stoi(options["seed"]) : 1;
        const int count = options.count("count") ? std::stoi(options["count"]) : 1;
        for (int i = 0; i < count; ++i) {
            BotRunOptions battle = run;
            battle.seed = run.seed + i;
            battle.hashEvery = i == 0 && options.count("out") ? 1 : 0;
            const BattleRecording recording = runner.RunBots(battle);
            std::printf("%s\n", Serializer::ToJson(recording.result).c_str());
            if (i == 0 && options.count("out")) {
                WriteTextFile(options["out"], Serializer::ToJson(recording, true) + "\n");
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "battle_runner: %s\n", error.what());
        return 1;
    }
}
