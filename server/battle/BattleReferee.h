#pragma once
// The server's judgement of a battle between two players: each player's battle packets (the ticks
// and relayed orders exactly as that player received them) are replayed with the shared battle
// model, from that player's side of the battle's fixed frame, so the two replays are one battle
// computed twice. When both have ended and agree on the loser, the hulls and the crowns, that is
// the result, whatever the players report; otherwise the reports decide. The first tick at which
// the two replays' state hashes differ is logged.

#include <cstdint>
#include <optional>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxServer {

struct RefereeView {
    CxShared::PlayerProfile ours;    // the player's record as the battle started it
    CxShared::PlayerProfile theirs;  // the opponent's
    const std::vector<std::vector<std::uint8_t>>* packets = nullptr;  // whole frames, in order
    int side = 0;  // the player's side in the battle's frame (the start's order)
};

struct RefereeOutcome {
    CxShared::BattleResult result{};
    int gainedCrowns = 0;
    int lostCrowns = 0;
    float ourHull = 0;
    float theirHull = 0;
};

class BattleReferee {
public:
    // One outcome per view, or nothing when a replay did not end, failed, or the replays disagree.
    // firstDivergentTick, when given, gets the first tick whose hashes differ (-1: none).
    static std::optional<std::vector<RefereeOutcome>> Judge(const CxShared::GameParam& param,
                                                            CxShared::GameMode mode,
                                                            const std::vector<RefereeView>& views,
                                                            std::int64_t* firstDivergentTick = nullptr);
};

}  // namespace Korvane::CxServer
