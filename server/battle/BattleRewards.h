#pragma once
// What a finished battle gives the player: statistics, trophies and crowns at once, a chest in a
// free slot, and the coins as an unconsumed reward the player claims. Settled on the server's copy
// of the record; the client learns them from the battle-end reply.

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxServer {

struct BattleRewardRules {
    static constexpr int kTrophiesForWin = 30;
    static constexpr int kTrophiesForLoss = 20;  // never below 0
    static constexpr int kMaxCrowns = 3;         // a hull has three damage phases

    // Applies the result to the record and returns the reply. Crowns outside 0..3 are clamped.
    // Tutorial battles give the tutorial chest on a win and nothing else; a desynchronised battle
    // gives nothing and is counted.
    static CxShared::BattleEndResponse Apply(CxShared::PlayerProfile& profile,
                                             const CxShared::GameParam& param, CxShared::GameMode mode,
                                             CxShared::BattleResult result, int gainedCrowns, int lostCrowns,
                                             bool againstBot);

    static bool IsTutorial(CxShared::GameMode mode);
};

}  // namespace Korvane::CxServer
