/*
 * Gives commands checked access to the inputs their caller supplied, and gathers the shop entries
 * from the catalogue and the player record into one list.
 */
#include "shared/commands/CommandArgs.h"

#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxShared {

// A missing catalogue, record or list adds nothing, so the result may be empty. The pointers refer
// to elements inside the source lists; they must not be used after those lists are changed or
// destroyed.
std::vector<const ShopItem*> CommandArgs::GetAllShopItems() const {
    std::vector<const ShopItem*> items;
    if (StoreConfig != nullptr && StoreConfig->ShopItem) {
        for (const ShopItem& item : *StoreConfig->ShopItem)
            items.push_back(&item);
    }
    if (Profile != nullptr && Profile->dailyDeals) {
        for (const ShopItem& deal : *Profile->dailyDeals)
            items.push_back(&deal);
    }
    return items;
}

PlayerProfile& CommandArgs::ProfileRef() const {
    if (Profile == nullptr)
        throw RuleError("the command was given no player record");
    return *Profile;
}

const GameParam& CommandArgs::GameParamRef() const {
    if (GameParam == nullptr)
        throw RuleError("the command was given no configuration");
    return *GameParam;
}

const TutorialSteps& CommandArgs::TutorialStepsRef() const {
    if (TutorialSteps == nullptr)
        throw RuleError("the command was given no tutorial steps");
    return *TutorialSteps;
}

}  // namespace Korvane::CxShared
