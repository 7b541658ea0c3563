#pragma once
// Buying shop packages with coins or gems.

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"

namespace Korvane::CxShared {

struct ShopCommand {
    // Content PackageTypeDTO. Invalid for an unknown package; InvalidArgs for a package not sold
    // for coins or gems; Invalid for one that cannot be purchased (price -1, or a daily deal that is
    // not the player's); HaveNotEnoughResources when the balance is short (for a coin price gems
    // may cover the shortfall, at least the gems needed). Then pays and grants the package as
    // AddRewardToProfile does, whose response is the result.
    static CommandResponse PurchaseByInGameCurrencyAndAddReward(const CommandArgs& args);
};

}  // namespace Korvane::CxShared
