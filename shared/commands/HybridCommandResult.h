#pragma once
// What ConsumeReward returns for a chest: the rolled contents and the consumed entry.

#include <vector>

#include "shared/model/profile/RewardEntry.h"
#include "shared/model/profile/RewardItem.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct HybridCommandResult {
    std::vector<RewardItem> ChestRewardList;  // in roll order
    RewardEntry Reward;

    CX_RECORD(HybridCommandResult, ChestRewardList, Reward)
};

}  // namespace Korvane::CxShared
