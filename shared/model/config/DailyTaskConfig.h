#pragma once
// Rewards of the daily tasks.

#include <optional>

#include "shared/model/config/Prize.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct DailyTaskConfig {
    std::optional<Prize> dailyRewardItem;
    std::optional<Prize> weeklyRewardItems;  // a single prize in spite of the key
    int streakCount = 0;                     // dailyTaskStreak at which the weekly reward becomes claimable

    CX_RECORD(DailyTaskConfig, dailyRewardItem, weeklyRewardItems, streakCount)
};

}  // namespace Korvane::CxShared
