/*
 * Groups the battle pass level, crowns and progress that PlayerProfile carries as its optional
 * battlePassData.
 */
#pragma once

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The player's battle pass state.
struct ProfileBattlePassData {
    BattlePassLevel Level{};
    int Crown = 0;
    int ProgressFree = 0;
    int ProgressGold = 0;
    // Starts at -1, so a fresh record differs from one that holds 0.
    int LastParticipatedBattlePass = -1;
    int TotalGainedCrowns = 0;
    int TotalLostCrowns = 0;

    CX_RECORD(ProfileBattlePassData, Level, Crown, ProgressFree, ProgressGold, LastParticipatedBattlePass,
              TotalGainedCrowns, TotalLostCrowns)
};

}  // namespace Korvane::CxShared
