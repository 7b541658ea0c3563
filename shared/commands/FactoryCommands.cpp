// The craft-line and card-craft commands of FactoryCommand (the harbor ones are in
// HarborCommands.cpp).

#include "shared/commands/FactoryCommands.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "shared/commands/CommandSupport.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/factory/CardCraftItem.h"
#include "shared/model/factory/PartCraftProcess.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/FactoryRules.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

namespace {

// Null for a profile without factory status as well as for an index outside the lines; the
// commands answer Invalid to both.
PartCraftProcess* LineAt(PlayerProfile& profile, std::int64_t index) {
    if (!profile.factoryStatus)
        return nullptr;
    return CommandSupport::At(profile.factoryStatus->craftProcesses, index);
}

// A craft line that has a recipe, by the command's index: its craft time and how long it has run (ms).
struct RunningLine {
    PartCraftProcess* line = nullptr;
    double craftTime = 0;
    double elapsed = 0;
};

// Reads the line index from the content itself, so SkipCraftTime and ClaimCraftedPart share one
// lookup and one clock reading each. The result is empty when there is no such line or its type
// has no recipe. The pointer it returns leads into the profile's own list, so writing through it
// changes the record.
std::optional<RunningLine> RunningLineAt(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    const GameParam& gameParam = args.GameParamRef();
    PartCraftProcess* line = LineAt(args.ProfileRef(), index);
    const PartConfig* recipe = line != nullptr ? FactoryRules::FindRecipe(gameParam, line->type) : nullptr;
    if (recipe == nullptr)
        return std::nullopt;
    return RunningLine{line, static_cast<double>(FactoryRules::CraftTime(gameParam, *line, *recipe)),
                       TimeModule::GetTimestamp() - line->startTimestamp};
}

const Dictionary<PartType, int>* UnlockCraftPrice(const GameParam& gameParam, std::int64_t index) {
    if (!gameParam.factoryConfig)
        return nullptr;
    return CommandSupport::At(gameParam.factoryConfig->unlockCraft, index);
}

// Whether the stock holds both ingredient amounts; one part serving as both ingredients must
// hold the two together, so the stock never goes below zero.
bool HasIngredients(const PlayerProfile& profile, PartType first, std::int64_t firstAmount, PartType second,
                    std::int64_t secondAmount) {
    // With 3 and 4 needed of the same part, the stock must hold 7. Two separate tests would
    // already pass at 4.
    if (first == second)
        return FactoryRules::PartAmount(profile, first) >= firstAmount + secondAmount;
    return FactoryRules::PartAmount(profile, first) >= firstAmount &&
           FactoryRules::PartAmount(profile, second) >= secondAmount;
}

// A card's recipe names its two ingredients among the kind's parts list; the content must use two
// different entries of it and at least their configured amounts per copy.
bool IsConfiguredCardRecipe(const ItemConfig& config, const CardCraftItem& craft) {
    if (!config.ingradientsAndPieces)
        return false;
    const std::vector<Part>& parts = *config.ingradientsAndPieces;
    // Tries every ordered pair of different entries, so the content may name the ingredients in
    // either order. With parts A 2 and B 3, a craft of B 3 and A 2 passes, while A 2 and A 2 fails
    // unless A is listed twice. Amounts above the configured ones pass too.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].type != craft.ingredient1 || craft.numIngredient1 < parts[i].amount)
            continue;
        for (std::size_t j = 0; j < parts.size(); ++j) {
            if (j != i && parts[j].type == craft.ingredient2 && craft.numIngredient2 >= parts[j].amount)
                return true;
        }
    }
    return false;
}

}  // namespace

CommandResponse FactoryCommand::UnlockCraftLine(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    PartCraftProcess* line = LineAt(profile, index);
    const Dictionary<PartType, int>* price = UnlockCraftPrice(args.GameParamRef(), index);
    if (line == nullptr || price == nullptr || line->type == PartType::Locked) {
        return Respond(CommandStatusCode::Invalid);
    }
    if (!FactoryRules::CanPay(profile, *price))
        return Respond(CommandStatusCode::HaveNotEnoughResources);

    FactoryRules::Pay(profile, *price);
    line->type = PartType::AddItem;
    // Only a locked line opens up; a line in any other state keeps what it holds.
    if (PartCraftProcess* next = LineAt(profile, static_cast<std::int64_t>(index) + 1);
        next != nullptr && next->type == PartType::Locked) {
        // Unlocked does not yet let the line craft. It needs its own UnlockCraftLine call, which
        // takes its price and sets AddItem, the only type StartCraftPart accepts.
        next->type = PartType::Unlocked;
    }
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::StartCraftPart(const CommandArgs& args) {
    const PartCraftProcessCommandDTO content = args.GetContent<PartCraftProcessCommandDTO>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    if (!content.partProcess)
        return Respond(CommandStatusCode::Invalid);
    PartCraftProcess process = *content.partProcess;
    PartCraftProcess* line = LineAt(profile, content.index);
    if (line == nullptr || line->type != PartType::AddItem)
        return Respond(CommandStatusCode::Invalid);
    const PartConfig* recipe = FactoryRules::FindRecipe(gameParam, process.type);
    // The ingredients sent must equal g1 and g2 in that order, unlike in CraftCard. An amount of
    // zero is accepted and takes nothing from the stock.
    if (recipe == nullptr || FactoryRules::IsRawMaterial(*recipe) || process.ingredient1 != recipe->g1 ||
        process.ingredient2 != recipe->g2 || process.amount < 0) {
        return Respond(CommandStatusCode::Invalid);
    }
    // Widened before multiplying, because the product may exceed an int: 100,000 per piece times
    // 50,000 pieces is 5,000,000,000.
    const std::int64_t first = static_cast<std::int64_t>(recipe->aG1) * process.amount;
    const std::int64_t second = static_cast<std::int64_t>(recipe->aG2) * process.amount;
    if (!HasIngredients(profile, process.ingredient1, first, process.ingredient2, second)) {
        return Respond(CommandStatusCode::Invalid);
    }

    FactoryRules::TakePart(profile, process.ingredient1, first);
    FactoryRules::TakePart(profile, process.ingredient2, second);
    // The start time comes from this side's clock and replaces the one in the content, since
    // RunningLineAt later measures the craft from it.
    process.startTimestamp = TimeModule::GetTimestamp();
    *line = process;
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::SkipCraftTime(const CommandArgs& args) {
    const std::optional<RunningLine> running = RunningLineAt(args);
    if (!running)
        return Respond(CommandStatusCode::Invalid);

    PlayerProfile& profile = args.ProfileRef();
    // Only the time still to run is priced: a craft of 600,000 ms that has run 240,000 ms is
    // charged for 360,000 ms.
    const double price = FactoryRules::GemPrice(args.GameParamRef(), running->craftTime - running->elapsed);
    if (profile.gem < price)
        return Respond(CommandStatusCode::HaveNotEnoughResources);

    PlayerProfileEx::AddGem(profile, -static_cast<int>(price), {"Factory", "SkipCraftTime"});
    // Nothing is handed out here. With a start of 0 the elapsed time becomes the whole current
    // timestamp, so the line counts as finished and ClaimCraftedPart can collect it.
    running->line->startTimestamp = 0;
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::ClaimCraftedPart(const CommandArgs& args) {
    const std::optional<RunningLine> running = RunningLineAt(args);
    // Written as a negated >= so that a time that is not a number counts as unfinished; a plain <
    // would let it through.
    if (!running || !(running->elapsed >= running->craftTime))
        return Respond(CommandStatusCode::Invalid);

    PlayerProfile& profile = args.ProfileRef();
    PartCraftProcess* line = running->line;

    // The part must be added before the line is reset, because the reset wipes the type and amount
    // read here.
    FactoryRules::AddPart(profile, line->type, line->amount);
    *line = PartCraftProcess{};
    line->type = PartType::AddItem;
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::CraftCard(const CommandArgs& args) {
    const CardCraftItem craft = args.GetContent<CardCraftItem>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    // OwnsCard comes first so that GetConfig is reached only for a card the configuration defines.
    // Negative counts are refused because they could make the products below negative, which even
    // an empty stock would satisfy.
    if (!CommandSupport::OwnsCard(profile, gameParam, craft.cardType) || craft.numCard < 0 ||
        craft.numIngredient1 < 0 || craft.numIngredient2 < 0 ||
        !IsConfiguredCardRecipe(GameParamEx::GetConfig(gameParam, craft.cardType), craft)) {
        return Respond(CommandStatusCode::Invalid);
    }
    Item& card = PlayerProfileEx::GetItem(profile, craft.cardType);
    const std::int64_t first = static_cast<std::int64_t>(craft.numIngredient1) * craft.numCard;
    const std::int64_t second = static_cast<std::int64_t>(craft.numIngredient2) * craft.numCard;
    // Every test comes before the first TakePart, so a refusal costs no parts. The sum is checked
    // in 64 bits: 2,147,483,000 copies plus 1,000 more is Invalid instead of overflowing in the
    // addition below.
    if (!HasIngredients(profile, craft.ingredient1, first, craft.ingredient2, second) ||
        !CommandSupport::FitsInt(static_cast<std::int64_t>(card.cardAmount) + craft.numCard)) {
        return Respond(CommandStatusCode::Invalid);
    }

    FactoryRules::TakePart(profile, craft.ingredient1, first);
    FactoryRules::TakePart(profile, craft.ingredient2, second);
    card.cardAmount += craft.numCard;
    return Respond(CommandStatusCode::Succeeded);
}

}  // namespace Korvane::CxShared
