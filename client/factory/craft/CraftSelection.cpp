/*
 * Works out what a craft line can make from the player's stock. CraftSelection lists the craftable
 * recipes with the units the stock allows, and CraftAmountPicker takes one such entry and steps
 * the chosen amount within its limits. The picker reads the stock once, in its constructor, so
 * later stock changes do not reach it, while the configuration is kept by reference and must
 * outlive it.
 */
#include "client/factory/craft/CraftSelection.h"

#include <algorithm>
#include <cstdint>

#include "shared/rules/FactoryRules.h"

namespace Korvane::CxClient {

using CxShared::FactoryRules;

namespace {

// Units of an ingredient the stock allows; none when the recipe asks for none.
int UnitsOf(const CxShared::PlayerProfile& profile, CxShared::PartType type, int perUnit) {
    // Whole units only: 7 in stock at 3 per unit gives 2. The test also keeps a zero requirement
    // from dividing by zero.
    return perUnit > 0 ? FactoryRules::PartAmount(profile, type) / perUnit : 0;
}

int ValueOf(const CxShared::GameParam& param, CxShared::PartType type) {
    const CxShared::PartConfig* recipe = FactoryRules::FindRecipe(param, type);
    return recipe ? recipe->v : 0;
}

}  // namespace

std::vector<CxShared::PartCraftProcessSelectPanelDTO> CraftSelection::Entries(
    const CxShared::PlayerProfile& profile, const CxShared::GameParam& param) {
    std::vector<CxShared::PartCraftProcessSelectPanelDTO> entries;
    if (!param.factoryConfig || !param.factoryConfig->partConfig)
        return entries;
    for (const CxShared::PartConfig& recipe : *param.factoryConfig->partConfig) {
        if (FactoryRules::IsRawMaterial(recipe))
            continue;
        CxShared::PartCraftProcessSelectPanelDTO entry;
        entry.type = recipe.t;
        entry.ingredient1 = recipe.g1;
        entry.ingredient2 = recipe.g2;
        entry.amountGradient1 = recipe.aG1;
        entry.amountGradient2 = recipe.aG2;
        // The scarcer ingredient decides: stock for 5 units of one and 2 of the other gives 2.
        entry.amount =
            std::min(UnitsOf(profile, recipe.g1, recipe.aG1), UnitsOf(profile, recipe.g2, recipe.aG2));
        entries.push_back(entry);
    }
    // A stable sort keeps configuration order among parts with equal amounts.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.amount > b.amount; });
    return entries;
}

CraftAmountPicker::CraftAmountPicker(const CxShared::PlayerProfile& profile, const CxShared::GameParam& param,
                                     const CxShared::PartCraftProcessSelectPanelDTO& entry)
    : param_(param), entry_(entry) {
    amountG1_ = FactoryRules::PartAmount(profile, entry.ingredient1);
    amountG2_ = FactoryRules::PartAmount(profile, entry.ingredient2);
    maxAmount_ = std::min(UnitsOf(profile, entry.ingredient1, entry.amountGradient1),
                          UnitsOf(profile, entry.ingredient2, entry.amountGradient2));
    partValue_ = ValueOf(param, entry.type);
    // A change of 0 clamps the initial 1 to the stock, giving 0 when nothing can be made, and
    // fills in the time.
    ChangeProductionAmount(0);
}

void CraftAmountPicker::ChangeProductionAmount(int change) {
    const int n = amountNumber_ + change;
    // A step outside the limits is refused, not clamped: at 9, plus leaves 9; at 2 with a part
    // value of 640, plus leaves 2.
    if (n < 1 || n > kMaxUnits || (n > kMaxBigParts && partValue_ == kBigPartValue)) {
        time_ = Time();
        return;
    }
    // The stock limit clamps instead: with maxAmount_ 3, a step from 3 to 4 stays at 3.
    amountNumber_ = std::min(maxAmount_, n);
    time_ = Time();
}

double CraftAmountPicker::Time() const {
    const std::int64_t n = Units();
    // The 64-bit n widens each product before the ingredient value is multiplied in.
    const std::int64_t value = entry_.amountGradient1 * n * ValueOf(param_, entry_.ingredient1) +
                               entry_.amountGradient2 * n * ValueOf(param_, entry_.ingredient2);
    return FactoryRules::Constants(param_).partValueToTime * static_cast<float>(value);
}

}  // namespace Korvane::CxClient
