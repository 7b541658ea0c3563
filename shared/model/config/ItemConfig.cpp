/*
 * Derives a card's figures from its configuration: chest-roll weights and shares from tables by
 * rarity, stats scaled by level, and the starting level. RaritySlot guards the table reads, so a
 * rarity without a slot yields 0 rather than an access outside the array.
 */
#include "shared/model/config/ItemConfig.h"
#include "shared/serialization/JsonMapping.h"

#include "shared/model/config/LevelScaling.h"

namespace Korvane::CxShared {

namespace {

// Rarity tables indexed by rarity - 1 (Common .. Legendary).
constexpr double kRarityWeightNew[] = {2.5, 1.0, 0.25, 0.05};
// Differs from the new-card weights only for Epic and Legendary, which weigh less once owned.
constexpr double kRarityWeightOwned[] = {2.5, 1.0, 0.1, 0.01};
constexpr float kRarityShareOwned[] = {1.0f, 0.25f, 0.2f, 0.05f};

// The table slot of a rarity, or -1 for None and values outside the enumeration.
int RaritySlot(RarityType rarity) {
    // Common (1) takes slot 0 and Legendary (4) slot 3.
    const int slot = static_cast<int>(rarity) - 1;
    return slot >= 0 && slot < 4 ? slot : -1;
}

}  // namespace

double ItemConfig::getRarity(int /*level*/, bool isNewCard) const {
    const int slot = RaritySlot(rarityType);
    if (slot < 0)
        return 0.0;
    return isNewCard ? kRarityWeightNew[slot] : kRarityWeightOwned[slot];
}

float ItemConfig::getAmount(int /*level*/, bool isNewCard) const {
    // Returns before the rarity is looked at, so even None gets 0.25 here.
    if (isNewCard)
        return 0.25f;
    const int slot = RaritySlot(rarityType);
    return slot < 0 ? 0.0f : kRarityShareOwned[slot];
}

float ItemConfig::getHealth(int level, float upgradeRatio) const {
    return ScaleToLevel(health, level, upgradeRatio);
}

float ItemConfig::getHullDamage(int level, float upgradeRatio) const {
    return ScaleToLevel(hullDamage, level, upgradeRatio);
}

float ItemConfig::getDeviceDamage(int level, float upgradeRatio) const {
    return ScaleToLevel(deviceDamage, level, upgradeRatio);
}

int ItemConfig::GetMinimumLevelBasedOnRarity() const {
    switch (rarityType) {
        case RarityType::Rare:
        case RarityType::Epic:
        case RarityType::Legendary:
            // Rare (2) gives 3 * 2 - 3 = 3; Common would give 0, so it takes the default.
            return 3 * static_cast<int>(rarityType) - 3;
        default:
            return 1;
    }
}

CX_DEFINE_COMPILED_MAPPING(ItemConfig)

}  // namespace Korvane::CxShared
