#pragma once
// Chest configurations, found in GameParam::chestConfigs by chestType (first match).

#include <optional>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// Cards of one rarity that a chest guarantees. Where a chest guarantees more than one kind of a
// rarity, the chest roll reads the entry at the list position equal to the rarity's value.
struct Guarantee {
    RarityType rarityType{};
    int numCard = 0;  // card kinds of that rarity
    int amount = 0;   // cards of that rarity in total

    CX_RECORD(Guarantee, rarityType, numCard, amount)
};

struct ChestConfig {
    ChestType chestType{};
    int priceToUnlockOrBuy = 0;  // keys needed to open a slot chest
    int numCardType = 0;
    int totalCard = 0;
    int minCoin = 0;  // coins in the first arena
    int maxCoin = 0;  // the bound towards which they grow with the arena
    int minGem = 0;
    int maxGem = 0;
    std::optional<std::vector<Guarantee>> guarantee;

    CX_RECORD(ChestConfig, chestType, priceToUnlockOrBuy, numCardType, totalCard, minCoin, maxCoin, minGem,
              maxGem, guarantee)
};

}  // namespace Korvane::CxShared
