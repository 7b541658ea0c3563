/*
 * Works out what a card needs at its level: the card count for the next upgrade and the two craft
 * ingredients. Both methods start from the ItemConfig of weaponType, and both throw
 * std::out_of_range when a configured list is absent or too short.
 */
#include "shared/model/profile/Item.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "shared/model/config/GameParam.h"
#include "shared/model/factory/Part.h"

namespace Korvane::CxShared {

int Item::getRequiredCards(const GameParam& gameParam) const {
    const ItemConfig& config = gameParam.GetItemConfig(weaponType);
    const RequiredForUpgrade& table = gameParam.GetRequiredForUpgrade(config.rarityType);
    if (!table.requiredCards) {
        throw std::out_of_range("RequiredForUpgrade.requiredCards is null");
    }
    // The level itself is the index, so a table of 13 entries serves levels 0 to 12.
    if (level < 0 || static_cast<std::size_t>(level) >= table.requiredCards->size()) {
        throw std::out_of_range("RequiredForUpgrade.requiredCards has no entry " + std::to_string(level));
    }
    return (*table.requiredCards)[static_cast<std::size_t>(level)];
}

std::vector<Part> Item::getIngredients(const GameParam& gameParam) const {
    const ItemConfig& config = gameParam.GetItemConfig(weaponType);
    if (!config.ingradientsAndPieces || config.ingradientsAndPieces->size() < 3) {
        throw std::out_of_range("ItemConfig.ingradientsAndPieces needs at least three entries");
    }
    // The factor is the double power truncated to int; a level so high that it leaves the int
    // range has no meaningful amount and is refused rather than converted.
    const double power = std::pow(2.0, level - 1);
    // Level 31 gives 2^30 and passes; level 32 gives 2^31, one more than int can hold, and throws.
    if (!(power < 2147483648.0)) {
        throw std::out_of_range("card level " + std::to_string(level) + " is beyond the ingredient table");
    }
    // Level 1 gives factor 1 and level 4 gives 8; level 0 gives 0.5, which is cut to 0 and makes
    // both amounts 0.
    const auto factor = static_cast<std::int64_t>(static_cast<int>(power));
    std::vector<Part> ingredients;
    for (std::size_t i = 1; i <= 2; ++i) {
        Part part = (*config.ingradientsAndPieces)[i].Clone();
        // The 64-bit product avoids signed overflow: amount 3 at level 31 is 3221225472, stored as
        // -1073741824.
        part.amount = static_cast<int>(static_cast<std::int64_t>(part.amount) * factor);  // wraps like int
        ingredients.push_back(part);
    }
    return ingredients;
}

}  // namespace Korvane::CxShared
