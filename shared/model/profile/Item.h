#pragma once

#include <vector>

#include "shared/model/Owner.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct GameParam;
struct Part;

// One owned card, and the base of the battle item logic. In the player record only weaponType,
// level and cardAmount carry meaning; the battle members travel with their zero values.
// Fields and properties are mixed in this order on the wire.
struct Item {
    float health = 1.0f;  // remaining health as a fraction of full
    int index = 0;
    ::Korvane::CxShared::Owner owner{};
    ::Korvane::CxShared::WeaponType weaponType{};
    int weaponId = 0;
    int level = 0;
    int positionX = 0;
    int positionY = 0;
    int cardAmount = 0;  // cards collected towards the next upgrade
    int posIndex = 0;    // slot index on the ship

    // The cards the next upgrade needs, from the upgrade table of the card's rarity at its level.
    int getRequiredCards(const GameParam& gameParam) const;
    // The two craft ingredients at the card's level: entries 1 and 2 of the kind's parts list,
    // amounts doubled per level above 1. The configuration is not modified.
    std::vector<Part> getIngredients(const GameParam& gameParam) const;

    CX_RECORD(Item, health, index, owner, weaponType, weaponId, level, positionX, positionY, cardAmount,
              posIndex)
};

}  // namespace Korvane::CxShared
