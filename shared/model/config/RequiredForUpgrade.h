#pragma once
// Upgrade tables of one rarity (entry rarity - 1 of GameParam::requiredForUpgrade). The value
// at index L is what the step from level L to L + 1 needs.

#include <optional>
#include <vector>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct RequiredForUpgrade {
    std::optional<std::vector<int>> requiredCards;  // the chest roll reads indices 12 and 13
    std::optional<std::vector<int>> requiredCoins;
    std::optional<std::vector<int>> requiredXP;
    std::optional<std::vector<int>> requiredTrophy;

    CX_RECORD(RequiredForUpgrade, requiredCards, requiredCoins, requiredXP, requiredTrophy)
};

}  // namespace Korvane::CxShared
