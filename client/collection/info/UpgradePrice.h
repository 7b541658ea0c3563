#pragma once
// What the next level of a card costs: the cards and coins of its rarity's upgrade table at its
// level. A level the table has no entry for (the last level) has no price: it cannot be upgraded.

#include <optional>

#include "shared/model/config/GameParam.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

struct UpgradePrice {
    int cards = 0;
    int coins = 0;
};

inline std::optional<UpgradePrice> UpgradePriceAt(const CxShared::GameParam& param,
                                                  CxShared::RarityType rarity, int level) {
    const int row = static_cast<int>(rarity) - 1;
    if (!param.requiredForUpgrade || row < 0 || row >= static_cast<int>(param.requiredForUpgrade->size()))
        return std::nullopt;
    const CxShared::RequiredForUpgrade& table = (*param.requiredForUpgrade)[static_cast<std::size_t>(row)];
    if (!table.requiredCards || !table.requiredCoins || level < 0 ||
        level >= static_cast<int>(table.requiredCards->size()) ||
        level >= static_cast<int>(table.requiredCoins->size()))
        return std::nullopt;
    return UpgradePrice{(*table.requiredCards)[static_cast<std::size_t>(level)],
                        (*table.requiredCoins)[static_cast<std::size_t>(level)]};
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
