#pragma once

#include <string_view>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/PrizeType.h"
#include "client/app/data/SOMap.h"
#include "shared/model/config/Prize.h"
#include "shared/model/profile/RewardEntry.h"
#include "shared/model/profile/RewardItem.h"

namespace Korvane::CxClient {

// The sprite of a prize, reward entry or rolled reward, looked up by its PrizeType. Throws
// std::invalid_argument for a reward or chest type that has no prize sprite.
class SOMapSpritePrize : public SOMap<PrizeType, SpriteReference> {
public:
    static constexpr std::string_view kAssetType = "SOMapSpritePrize";

    using SOMap::operator[];
    const SpriteReference& operator[](const CxShared::Prize& prize) const;
    const SpriteReference& operator[](const CxShared::RewardEntry& entry) const;
    const SpriteReference& operator[](const CxShared::RewardItem& item) const;

    static PrizeType GetBasedOnChestType(CxShared::ChestType chest);
    // The prize type of a reward; `chest` is only read for chest rewards.
    static PrizeType FromReward(CxShared::RewardType type, CxShared::ChestType chest);
};

}  // namespace Korvane::CxClient
