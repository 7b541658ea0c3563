#pragma once
// The battle pass season: its timing and its steps.

#include <optional>
#include <vector>

#include "shared/Dictionary.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/Prize.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct BattlePassPrize {
    int Price = 0;                                             // crowns that the step costs
    std::optional<Dictionary<BattlePassLevel, Prize>> Prizes;  // keys "Free" and "Gold"

    CX_RECORD(BattlePassPrize, Price, Prizes)
};

struct BattlePassConfig {
    double StartTime = 0;               // start of the first season, ms since 1970 UTC
    double Duration = 0;                // ms of one season; seasons repeat
    int PrizeCooldown = 0;              // ms between two prizes becoming claimable
    int WithoutCooldownPrizeCount = 0;  // prizes claimable at the start of a season
    std::optional<std::vector<BattlePassPrize>> Prizes;

    CX_RECORD(BattlePassConfig, StartTime, Duration, PrizeCooldown, WithoutCooldownPrizeCount, Prizes)
};

}  // namespace Korvane::CxShared
