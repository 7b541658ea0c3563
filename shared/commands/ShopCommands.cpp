/*
 * Sells a shop package for coins or gems. It finds the entry, checks currency, price and
 * ownership, takes the payment and leaves the rewards to RewardCommand::GrantPackage. Its own
 * refusals all come before the first change of a balance.
 */
#include "shared/commands/ShopCommands.h"

#include <cstdint>
#include <string>
#include <vector>

#include "shared/commands/CommandContents.h"
#include "shared/commands/CommandSupport.h"
#include "shared/commands/RewardCommands.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/ShopItem.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

namespace {

constexpr const char* kReason = "PurchaseByInGameCurrencyAndAddReward";

// Gems that cover a coin shortfall: the truncated quotient, at least 1.
int GemsForCoins(const GameParam& gameParam, std::int64_t coins) {
    // The conversion takes an int, so a larger shortfall throws instead of being cut: a price of
    // 2000000000 against a balance of -500000000 is short by 2500000000.
    if (!gameParam.ResourceConversionRate || !CommandSupport::FitsInt(coins)) {
        throw RuleError("the coin shortfall cannot be converted to gems");
    }
    return gameParam.ResourceConversionRate->ConvertCoinToGem(static_cast<int>(coins));
}

}  // namespace

CommandResponse ShopCommand::PurchaseByInGameCurrencyAndAddReward(const CommandArgs& args) {
    const PackageTypeDTO content = args.GetContent<PackageTypeDTO>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();

    const ShopItem* entry =
        content.PackageType ? RewardCommand::FindPackage(args, *content.PackageType) : nullptr;
    if (entry == nullptr)
        return Respond(CommandStatusCode::Invalid);
    const bool coinPrice = entry->Currency == ShopCurrency::Coin;
    if (!coinPrice && entry->Currency != ShopCurrency::Gem)
        return Respond(CommandStatusCode::InvalidArgs);
    // The price is tested here for every group, since CanGrant looks at it only for daily deals.
    // GrantPackage repeats the CanGrant test, but by then the player has paid.
    if (entry->Price == -1 || !RewardCommand::CanGrant(args, *entry))
        return Respond(CommandStatusCode::Invalid);
    const int price = entry->Price;
    const int balance = coinPrice ? profile.coin : profile.gem;
    if (balance >= price) {
        // Checked before paying, because the reason below reads the type of the first reward.
        if (!entry->RewardEntry || entry->RewardEntry->empty()) {
            throw RuleError("shop package " + *content.PackageType + " grants nothing");
        }
        const std::vector<std::string> reasons{kReason, EnumText((*entry->RewardEntry)[0].RewardType)};
        if (coinPrice) {
            PlayerProfileEx::AddCoin(profile, CommandSupport::Negated(price), reasons);
        } else {
            PlayerProfileEx::AddGem(profile, CommandSupport::Negated(price), reasons);
        }
        return RewardCommand::GrantPackage(args, content.PackageType);
    }
    if (!coinPrice)
        return Respond(CommandStatusCode::HaveNotEnoughResources);

    // A coin price may take all the player's coins and gems for the rest.
    const int needed = GemsForCoins(gameParam, static_cast<std::int64_t>(price) - profile.coin);
    // With a price of 500 and 380 coins, 120 are missing; at 50 coins to a gem that is 2 gems, and
    // a player holding 1 is refused with nothing taken.
    if (profile.gem < needed)
        return Respond(CommandStatusCode::HaveNotEnoughResources);
    const std::vector<std::string> reasons{kReason, "ConvertUpgrade"};
    PlayerProfileEx::AddGem(profile, CommandSupport::Negated(needed), reasons);
    // Takes the whole remaining coin balance, so the player ends with 0 coins.
    PlayerProfileEx::AddCoin(profile, CommandSupport::Negated(profile.coin), reasons);
    return RewardCommand::GrantPackage(args, content.PackageType);
}

}  // namespace Korvane::CxShared
