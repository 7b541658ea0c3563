#pragma once
// A recorded battle: what went into it from outside the simulation (orders added locally, events
// relayed by the server, server ticks), frame by frame, and what came out (a hash per tick and
// the result). Replaying the inputs in a fresh state must give the same hashes and result.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleEvent.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxClient {

enum class RecordedInputKind : int { LocalOrder = 0, RelayedEvent = 1, ServerTick = 2 };
CX_ENUM(RecordedInputKind, LocalOrder, RelayedEvent, ServerTick)

struct RecordedInput {
    std::int32_t frame = 0;  // applied at the start of this frame, before the tick driver
    RecordedInputKind kind = RecordedInputKind::LocalOrder;
    BattleEvent event;  // LocalOrder, RelayedEvent
    double time = 0;    // ServerTick

    CX_RECORD(RecordedInput, frame, kind, event, time)
};

struct BattleRunResult {
    bool ended = false;
    Owner loser = Owner::none;
    double endTime = 0;  // battle clock at the end
    std::int64_t ticks = 0;
    std::int32_t frames = 0;
    float ourHull = 0;
    float theirHull = 0;
    std::int32_t gainedCrowns = 0;
    std::int32_t lostCrowns = 0;
    std::int32_t unitsSpawned = 0;
    std::optional<std::string> finalHash;

    friend bool operator==(const BattleRunResult&, const BattleRunResult&) = default;

    CX_RECORD(BattleRunResult, ended, loser, endTime, ticks, frames, ourHull, theirHull, gainedCrowns,
              lostCrowns, unitsSpawned, finalHash)
};

struct BattleRecording {
    std::int32_t version = 1;
    CxShared::GameMode mode = CxShared::GameMode::PVE;
    std::int32_t seed = 0;  // seeds the virtual clock's seed sequence
    double frameMs = 120;   // wall time per frame
    double startClock = 0;  // wall clock at battle start
    std::int32_t maxFrames = 0;
    // The recording client's side in the battle's fixed frame; its events name owners as that
    // client sees them (ours: itself), and its hashes are of the fixed frame.
    std::int32_t side = 0;
    std::vector<RecordedInput> inputs;
    // The state hash after every hashEvery-th hashed tick (a frame that ran ticks): with 1 after
    // every one, with 64 after the 64th, the 128th, ... (the final state's is in the result).
    std::int32_t hashEvery = 1;
    std::vector<std::string> tickHashes;
    BattleRunResult result;

    CX_RECORD(BattleRecording, version, mode, seed, frameMs, startClock, maxFrames, side, inputs, hashEvery,
              tickHashes, result)
};

}  // namespace Korvane::CxClient
