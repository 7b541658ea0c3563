#pragma once
// Runs complete battles headless in a state of their own: either two bots (one per side, an
// offline battle) or the inputs of a recording. Every run yields a recording of its inputs, its
// per-tick state hashes and its result.

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/headless/BattleRecording.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient {

struct BotRunOptions {
    std::int32_t seed = 1;
    double frameMs = 120;
    double startClock = 1.7e12;
    std::int32_t maxFrames = 20000;
    // The state hash after every hashEvery-th hashed tick (BattleRecording::hashEvery); 0 for
    // throughput runs (only the final hash).
    std::int32_t hashEvery = 1;
};

class BattleRunner {
public:
    static constexpr std::int32_t MaxFrames = 1000000;

    // The configuration and both profiles are copied. A configuration without the enemy's unit
    // route gets the mirror of ours, as the login does.
    BattleRunner(CxShared::GameParam param, CxShared::PlayerProfile ours, CxShared::PlayerProfile theirs);

    // Warnings and errors the battle logged go to log when given.
    BattleRecording RunBots(const BotRunOptions& options, std::vector<std::string>* log = nullptr) const;
    // Replays the recording's inputs in a fresh state, hashed as its hashEvery says; the result
    // carries the new hashes.
    BattleRecording Replay(const BattleRecording& recording, std::vector<std::string>* log = nullptr) const;

    // The readable state (DumpBattleState) right after the recording's hashed tick `tick` (an
    // index into its tickHashes) when replayed; empty when the replay never gets there.
    std::string DumpAfterTick(const BattleRecording& recording, std::int64_t tick) const;
    const CxShared::GameParam& param() const { return param_; }

private:
    struct Setup;
    BattleRecording Run(const BattleRecording& plan, bool withBots, std::int32_t hashEvery,
                        std::vector<std::string>* log, std::int64_t dumpTick = -1,
                        std::string* dump = nullptr) const;

    CxShared::GameParam param_;
    CxShared::PlayerProfile ours_;
    CxShared::PlayerProfile theirs_;
};

// Where two replays of one battle (each by its own side's runner) first differ: the index of the
// first tick whose hashes differ when both are hashed every tick, -1 when none does. Replays
// hashed only every few ticks are compared at those ticks and at their final states, and where
// they differ both are replayed again hashing every tick: the runs are deterministic, so this
// finds the tick that hashing every tick finds, for the cost of two replays, paid only then.
std::int64_t FirstDivergentTick(const BattleRunner& runner0, const BattleRecording& replay0,
                                const BattleRunner& runner1, const BattleRecording& replay1);

std::string ReadTextFile(const std::string& path);
// Reads a JSON file as a record; throws std::runtime_error naming the file when it cannot.
template <class T>
T ReadJsonFile(const std::string& path) {
    const std::string text = ReadTextFile(path);
    try {
        return CxShared::Serialization::Serializer::FromJson<T>(text);
    } catch (const std::exception& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}
// Writes through a temporary file renamed into place.
void WriteTextFile(const std::string& path, const std::string& text);

std::string HashText(std::uint64_t hash);

class BattleState;
// The result of a battle as a state holds it after `frames` frames.
BattleRunResult ResultOf(const BattleState& state, std::int32_t frames);

}  // namespace Korvane::CxClient
