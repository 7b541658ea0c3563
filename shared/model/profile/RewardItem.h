#pragma once

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// One rolled or listed reward. id is the WeaponType of a card, the ChestType of a chest, the
// PartType of a part, else 0.
struct RewardItem {
    ::Korvane::CxShared::RewardType rewardType{};
    int id = 0;
    int amount = 0;
    bool isNew = false;

    // A copy that is never marked new.
    RewardItem Clone() const { return RewardItem{rewardType, id, amount, false}; }

    CX_RECORD(RewardItem, rewardType, id, amount, isNew)
};

}  // namespace Korvane::CxShared
