#pragma once
// One online battle played headless from both sides at once: two client states (side 0 and
// side 1 of the battle's fixed frame), a bot on each playing its own side, and a relay standing
// in for the server (a tick every interval to both, each order stamped with the last tick's time
// and delivered to both with the owner as each receiver sees it). Each side's inputs are recorded
// as that client received them; the two per-tick hash lists must be equal, tick for tick, for
// the two clients to have computed the same battle.

#include <cstdint>
#include <string>

#include "battle/headless/BattleRecording.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

struct PvpRunOptions {
    std::int32_t seed = 1;
    double frameMs = 120;  // wall time per frame of both clients
    double tickMs = 120;   // battle time per server tick (one tick per frame)
    double startClock = 1.7e12;
    std::int32_t maxFrames = 20000;
    CxShared::GameMode mode = CxShared::GameMode::PVP;
};

struct PvpRunReport {
    BattleRecording sides[2];  // side 0's and side 1's recording, each from its own view
    // -1 when both hash lists are equal, else the index of the first tick whose hashes differ
    // (or the first tick one side ran and the other did not).
    std::int64_t firstDivergentTick = -1;
    // Both clients agree on the loser, the two hulls and the crowns (each seen from its side).
    bool sameOutcome = false;
    bool Agreed() const { return firstDivergentTick < 0 && sameOutcome; }
};

class PvpRunner {
public:
    // first plays side 0, second side 1. A configuration without the enemy's unit route gets the
    // mirror of ours, as the login does.
    PvpRunner(CxShared::GameParam param, CxShared::PlayerProfile first, CxShared::PlayerProfile second);

    PvpRunReport Run(const PvpRunOptions& options) const;

    // The first tick at which two hash lists differ, -1 when they are equal.
    static std::int64_t FirstDivergentTick(const std::vector<std::string>& a,
                                           const std::vector<std::string>& b);
    // Two results of one battle, each from its own side, describe the same outcome.
    static bool SameOutcome(const BattleRunResult& side0, const BattleRunResult& side1);

private:
    CxShared::GameParam param_;
    CxShared::PlayerProfile profiles_[2];
};

}  // namespace Korvane::CxClient
