#include "server/battle/BattleReferee.h"

#include <algorithm>
#include <span>

#include "battle/headless/BattleRunner.h"
#include "server/ServerLog.h"
#include "shared/battle/StateMembers.h"
#include "shared/net/PacketContent.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxServer {
namespace {

using namespace CxShared;
using CxClient::BattleRecording;
using CxClient::RecordedInput;
using CxClient::RecordedInputKind;

// Frames the replay runs after the last tick, so that every queued tick is released.
constexpr std::int32_t kDrainFrames = 64;
// Members named in the log when the two replays differ.
constexpr std::size_t kLoggedDifferences = 8;
// The replays hash the state after every 64th tick and at the end: hashing every tick would cost
// more than the replay itself. Where those hashes differ, the first divergent tick is found by
// replaying both again hashing every tick.
constexpr std::int32_t kHashEvery = 64;

// The packets as inputs of a recording: a tick per frame, each order in the frame of the tick that
// follows it, so every input keeps its place in the stream.
BattleRecording Recording(GameMode mode, int side, const std::vector<std::vector<std::uint8_t>>& packets) {
    BattleRecording recording;
    recording.mode = mode;
    recording.side = side;
    recording.seed = 1;
    recording.frameMs = 120;
    recording.startClock = TimeModule::GetTimestamp();
    std::int32_t frame = 0;
    for (const std::vector<std::uint8_t>& bytes : packets) {
        if (bytes.size() < 4)
            continue;
        Packet payload(std::span(bytes.data() + 4, bytes.size() - 4));
        const PacketRes packet = payload.GetResultedPacketRes();
        RecordedInput input;
        input.frame = frame;
        if (packet.PacketType == ServerRoutes::TimePacket) {
            input.kind = RecordedInputKind::ServerTick;
            input.time = packet.Time;
            ++frame;
        } else if (packet.PacketType == ServerRoutes::EventPacket) {
            input.kind = RecordedInputKind::RelayedEvent;
            input.event = packet.GetContent<CxClient::BattleEvent>();
        } else {
            continue;
        }
        recording.inputs.push_back(std::move(input));
    }
    recording.maxFrames = frame + kDrainFrames;
    recording.hashEvery = kHashEvery;
    return recording;
}

}  // namespace

std::optional<std::vector<RefereeOutcome>> BattleReferee::Judge(const GameParam& param, GameMode mode,
                                                                const std::vector<RefereeView>& views,
                                                                std::int64_t* firstDivergentTick) {
    if (firstDivergentTick)
        *firstDivergentTick = -1;
    if (views.size() != 2 || !views[0].packets || !views[1].packets)
        return std::nullopt;
    std::vector<RefereeOutcome> outcomes;
    std::vector<CxClient::BattleRunner> runners;
    std::vector<BattleRecording> recordings;
    std::vector<BattleRecording> replays;
    std::int64_t divergent = -1;
    try {
        for (const RefereeView& view : views) {
            if (view.side != 0 && view.side != 1)
                return std::nullopt;
            runners.emplace_back(param, view.ours, view.theirs);
            recordings.push_back(Recording(mode, view.side, *view.packets));
            replays.push_back(runners.back().Replay(recordings.back()));
        }
        divergent = CxClient::FirstDivergentTick(runners[0], replays[0], runners[1], replays[1]);
        if (divergent >= 0) {
            ServerLog::Info("The two replays of the battle differ from tick {} of {}", divergent,
                            std::max(replays[0].result.ticks, replays[1].result.ticks));
            // What they differ in, for the dispute: the first few members by name.
            const std::vector<std::string> differences =
                CxShared::CompareStateDumps(runners[0].DumpAfterTick(recordings[0], divergent),
                                            runners[1].DumpAfterTick(recordings[1], divergent));
            for (std::size_t i = 0; i < differences.size() && i < kLoggedDifferences; ++i)
                ServerLog::Info("At tick {} the sides differ in {}", divergent, differences[i]);
        }
    } catch (const std::exception& error) {
        ServerLog::Info("The battle could not be replayed: {}", error.what());
        return std::nullopt;
    }
    if (firstDivergentTick)
        *firstDivergentTick = divergent;
    for (const BattleRecording& replay : replays) {
        if (!replay.result.ended || replay.result.loser == Owner::none)
            return std::nullopt;
        RefereeOutcome outcome;
        outcome.result = replay.result.loser == Owner::ours ? BattleResult::Lose : BattleResult::Win;
        outcome.gainedCrowns = replay.result.gainedCrowns;
        outcome.lostCrowns = replay.result.lostCrowns;
        outcome.ourHull = replay.result.ourHull;
        outcome.theirHull = replay.result.theirHull;
        outcomes.push_back(outcome);
    }
    // Each side sees itself as ours: agreement is one side losing in both views, with the hulls
    // and crowns of one seen as the other's by the other.
    const RefereeOutcome& a = outcomes[0];
    const RefereeOutcome& b = outcomes[1];
    if (a.result == b.result || a.gainedCrowns != b.lostCrowns || a.lostCrowns != b.gainedCrowns ||
        a.ourHull != b.theirHull || a.theirHull != b.ourHull) {
        ServerLog::Info("The two replays of the battle disagree: {} {}-{} against {} {}-{}",
                        static_cast<int>(a.result), a.gainedCrowns, a.lostCrowns, static_cast<int>(b.result),
                        b.gainedCrowns, b.lostCrowns);
        return std::nullopt;
    }
    return outcomes;
}

}  // namespace Korvane::CxServer
