#pragma once
// Content of the card-craft command: numCard copies of cardType from two ingredients.

#include <optional>
#include <string>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/PartType.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct CardCraftItem {
    std::optional<std::string> name;
    WeaponType cardType{};
    PartType ingredient1{};
    PartType ingredient2{};
    int numCard = 0;
    int numIngredient1 = 0;  // per card
    int numIngredient2 = 0;  // per card
    int availableIngredient1 = 0;
    int availableIngredient2 = 0;

    CX_RECORD(CardCraftItem, name, cardType, ingredient1, ingredient2, numCard, numIngredient1,
              numIngredient2, availableIngredient1, availableIngredient2)
};

}  // namespace Korvane::CxShared
