#include "server/battle/BattleReferee.h"

#include <span>

#include "client/battle/headless/BattleRunner.h"
#include "server/ServerLog.h"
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

// The packets as inputs of a recording: a tick per frame, each order in the frame of the tick that
// follows it, so every input keeps its place in the stream.
BattleRecording Recording(GameMode mode, const std::vector<std::vector<std::uint8_t>>& packets) {
    BattleRecording recording;
    recording.mode = mode;
    recording.seed = 1;
    recording.frameMs = 120;
    recording.startClock = TimeModule::GetTimestamp();
    std::int32_t frame = 0;
    for (const std::vector<std::uint8_t>& bytes : packets) {
        if (bytes.size() < 4) continue;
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
    return recording;
}

}  // namespace

std::optional<std::vector<RefereeOutcome>> BattleReferee::Judge(const GameParam& param, GameMode mode,
                                                                const std::vector<RefereeView>& views) {
    if (views.size() != 2) return std::nullopt;
    std::vector<RefereeOutcome> outcomes;
    std::vector<Owner> losers;
    try {
        for (const RefereeView& view : views) {
            const CxClient::BattleRunner runner(param, view.ours, view.theirs);
            const BattleRecording replay = runner.Replay(Recording(mode, *view.packets));
            if (!replay.result.ended || replay.result.loser == Owner::none) return std::nullopt;
            losers.push_back(replay.result.loser);
            RefereeOutcome outcome;
            outcome.result = replay.result.loser == Owner::ours ? BattleResult::Lose : BattleResult::Win;
            outcome.gainedCrowns = replay.result.gainedCrowns;
            outcome.lostCrowns = replay.result.lostCrowns;
            outcomes.push_back(outcome);
        }
    } catch (const std::exception& error) {
        ServerLog::Info("The battle could not be replayed: {}", error.what());
        return std::nullopt;
    }
    // Each side sees itself as ours: agreement is one side losing in both views.
    if (losers[0] == losers[1]) {
        ServerLog::Info("The two replays of the battle disagree on the loser");
        return std::nullopt;
    }
    return outcomes;
}

}  // namespace Korvane::CxServer
