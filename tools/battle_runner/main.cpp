// Headless battle runner.
//
//   battle_runner bots   --config GAMEPARAM --ours PROFILE --theirs PROFILE
//                        [--seed N] [--count K] [--out RECORDING]
//   battle_runner replay --config GAMEPARAM --ours PROFILE --theirs PROFILE --recording RECORDING
//
// "bots" plays K complete battles (seeds N, N+1, ...) with a bot on each side and prints each
// result as one JSON line; with --out it writes the recording (inputs, per-tick hashes, result) of
// the first. "replay" runs a recording's inputs in a fresh state and compares hashes and result;
// it exits with 1 at the first difference.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "client/battle/headless/BattleRunner.h"

using namespace Korvane::CxClient;
using Korvane::CxShared::GameParam;
using Korvane::CxShared::PlayerProfile;
using Korvane::CxShared::Serialization::Serializer;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: battle_runner bots|replay --config FILE --ours FILE --theirs FILE "
                 "[--seed N] [--count K] [--out FILE] [--recording FILE]\n");
    return 2;
}

int Replay(const BattleRunner& runner, const std::string& path) {
    const auto recording = ReadJsonFile<BattleRecording>(path);
    const BattleRecording replayed = runner.Replay(recording);
    const std::size_t n = std::min(recording.tickHashes.size(), replayed.tickHashes.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (recording.tickHashes[i] != replayed.tickHashes[i]) {
            std::printf("tick %zu differs: recorded %s, replayed %s\n", i,
                        recording.tickHashes[i].c_str(), replayed.tickHashes[i].c_str());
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
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> options;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key.rfind("--", 0) != 0) return Usage();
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
            if (!options.count("recording")) return Usage();
            return Replay(runner, options["recording"]);
        }
        if (command != "bots") return Usage();
        BotRunOptions run;
        run.seed = options.count("seed") ? std::stoi(options["seed"]) : 1;
        const int count = options.count("count") ? std::stoi(options["count"]) : 1;
        for (int i = 0; i < count; ++i) {
            BotRunOptions battle = run;
            battle.seed = run.seed + i;
            battle.hashTicks = i == 0 && options.count("out");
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
