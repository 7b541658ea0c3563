#include "shared/commands/DeckCommands.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/commands/CommandContents.h"
#include "shared/commands/CommandSupport.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

namespace {

std::vector<WeaponType>* DeckAt(PlayerProfile& profile, std::int64_t index) {
    if (!profile.decks || index < 0 || index >= static_cast<std::int64_t>(profile.decks->size()))
        return nullptr;
    return &(*profile.decks)[static_cast<std::size_t>(index)];
}

// Entry `index` of a configured int table, or null.
const int* TableAt(const std::optional<std::vector<int>>& table, std::int64_t index) {
    return CommandSupport::At(table, index);
}

}  // namespace

CommandResponse DeckCommand::UpdateDeck(const CommandArgs& args) {
    const UpdateDeckRequest request = args.GetContent<UpdateDeckRequest>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();

    std::vector<WeaponType>* deck = DeckAt(profile, request.deckIndex);
    if (deck == nullptr || !request.deck)
        return Respond(CommandStatusCode::Invalid);
    if (!gameParam.deckConfig) {
        throw RuleError("the configuration has no deck capacity");
    }
    // A stored deck may be longer than the capacity (the tutorial chests append to the first deck)
    // and the deck editor sends it whole, so a deck keeps its own length; it never grows past both.
    const std::size_t longest =
        std::max(static_cast<std::size_t>(std::max(0, gameParam.deckConfig->deckCapacity)), deck->size());
    if (request.deck->size() > longest)
        return Respond(CommandStatusCode::Invalid);
    for (std::size_t i = 0; i < request.deck->size(); ++i) {
        const WeaponType card = (*request.deck)[i];
        if (card == WeaponType::None)
            continue;  // an empty slot, as often as it likes
        if (!CommandSupport::OwnsCard(profile, gameParam, card))
            return Respond(CommandStatusCode::Invalid);
        // A card is in a deck once: a repeated card would be dealt twice in battle.
        if (std::find(request.deck->begin(), request.deck->begin() + static_cast<std::ptrdiff_t>(i), card) !=
            request.deck->begin() + static_cast<std::ptrdiff_t>(i)) {
            return Respond(CommandStatusCode::Invalid);
        }
    }

    *deck = *request.deck;
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse DeckCommand::UpdateDeckIndex(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    if (DeckAt(profile, index) == nullptr)
        return Respond(CommandStatusCode::Invalid);

    profile.selectedDeck = index;
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse DeckCommand::UpgradeCard(const CommandArgs& args) {
    const WeaponType type = args.GetContent<WeaponType>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();

    if (!CommandSupport::OwnsCard(profile, gameParam, type))
        return Respond(CommandStatusCode::Invalid);
    Item& item = PlayerProfileEx::GetItem(profile, type);
    const ItemConfig& config = GameParamEx::GetConfig(gameParam, type);
    const RequiredForUpgrade* upgrade =
        CommandSupport::At(gameParam.requiredForUpgrade, static_cast<std::int64_t>(config.rarityType) - 1);
    if (upgrade == nullptr)
        return Respond(CommandStatusCode::Invalid);
    const int* cardsNeeded = TableAt(upgrade->requiredCards, item.level);
    const int* price = TableAt(upgrade->requiredCoins, item.level);
    const int* gainedXp = TableAt(gameParam.gainedXPForUpgradeLevels, item.level);  // at the new level - 1
    // A card at the end of its tables has no further level.
    if (cardsNeeded == nullptr || price == nullptr || gainedXp == nullptr)
        return Respond(CommandStatusCode::Invalid);

    if (item.cardAmount < *cardsNeeded || profile.coin < *price) {
        return Respond(CommandStatusCode::HaveNotEnoughResources);
    }

    const int cardsBefore = item.cardAmount;
    item.level = CommandSupport::WrappingAdd(item.level, 1);
    item.cardAmount = CommandSupport::WrappingAdd(item.cardAmount, CommandSupport::Negated(*cardsNeeded));
    profile.xp = CommandSupport::WrappingAdd(profile.xp, *gainedXp);
    PlayerProfileEx::AddCoin(
        profile, CommandSupport::Negated(*price),
        {"UpgradeCard", EnumText(type) + " to lvl " + std::to_string(item.level) + " " +
                            std::to_string(cardsBefore) + "-" + std::to_string(*cardsNeeded)});
    return Respond(CommandStatusCode::Succeeded);
}

}  // namespace Korvane::CxShared
