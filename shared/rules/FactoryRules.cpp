/*
 * Keeps a player's part stock and computes craft times, ship times and gem prices from the factory
 * configuration. Stock changes go through FindPart, and a price list is meant to pass CanPay
 * before Pay deducts it. The time and price methods read their rates through Constants, which
 * raises RuleError when they are absent, while the Find methods return null and leave that
 * decision to the caller. Apart from the profile passed in, no state is kept between calls.
 */
#include "shared/rules/FactoryRules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shared/model/config/GameParam.h"
#include "shared/model/factory/HarborShipMission.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/FloatToInt.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxShared {
namespace {

// Adds in unsigned arithmetic because signed overflow is undefined behaviour. The 64-bit operand
// is reduced modulo 2^32, so 2147483647 plus 1 becomes -2147483648.
int WrappingAdd(int a, std::int64_t b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

// The pointer refers to an entry inside profile.parts, so don't hold it across AddPart, which may
// append to that list.
Part* FactoryRules::FindPart(PlayerProfile& profile, PartType type) {
    if (!profile.parts)
        return nullptr;
    for (Part& part : *profile.parts) {
        if (part.type == type)
            return &part;
    }
    return nullptr;
}

int FactoryRules::PartAmount(const PlayerProfile& profile, PartType type) {
    if (!profile.parts)
        return 0;
    for (const Part& part : *profile.parts) {
        if (part.type == type)
            return part.amount;
    }
    return 0;
}

void FactoryRules::AddPart(PlayerProfile& profile, PartType type, int amount) {
    if (Part* part = FindPart(profile, type)) {
        part->amount = WrappingAdd(part->amount, amount);
        return;
    }
    if (!profile.parts)
        profile.parts.emplace();
    Part part;
    part.type = type;
    part.amount = amount;
    profile.parts->push_back(part);
}

// Does not compare the amount with the stock: taking 5 from a stack of 3 leaves -2. The check
// belongs before the call, as CanPay does for a price list.
void FactoryRules::TakePart(PlayerProfile& profile, PartType type, std::int64_t amount) {
    Part* part = FindPart(profile, type);
    if (part == nullptr) {
        if (amount == 0)
            return;
        throw RuleError("the player has no " + EnumText(type) + " to take");
    }
    // The amount is 64 bits wide, so negating even the smallest int value cannot overflow.
    part->amount = WrappingAdd(part->amount, -amount);
}

// An absent part counts as 0, so it passes for a zero amount, which TakePart then accepts. An
// empty price list can be paid by anyone.
bool FactoryRules::CanPay(const PlayerProfile& profile, const Dictionary<PartType, int>& price) {
    for (const auto& [type, amount] : price) {
        if (PartAmount(profile, type) < amount)
            return false;
    }
    return true;
}

// Entries are deducted one by one without rollback, so a RuleError midway would leave the earlier
// ones taken. A preceding CanPay rules that out as long as the amounts are not negative.
void FactoryRules::Pay(PlayerProfile& profile, const Dictionary<PartType, int>& price) {
    for (const auto& [type, amount] : price)
        TakePart(profile, type, amount);
}

const PartConfig* FactoryRules::FindRecipe(const GameParam& gameParam, PartType type) {
    if (!gameParam.factoryConfig || !gameParam.factoryConfig->partConfig)
        return nullptr;
    for (const PartConfig& recipe : *gameParam.factoryConfig->partConfig) {
        if (recipe.t == type)
            return &recipe;
    }
    return nullptr;
}

// Both ingredients must be AddItem; a recipe with just one real ingredient is still craftable.
bool FactoryRules::IsRawMaterial(const PartConfig& recipe) {
    return recipe.g1 == PartType::AddItem && recipe.g2 == PartType::AddItem;
}

const FactoryConstants& FactoryRules::Constants(const GameParam& gameParam) {
    if (!gameParam.factoryConfig || !gameParam.factoryConfig->constants) {
        throw RuleError("the configuration has no factory constants");
    }
    return *gameParam.factoryConfig->constants;
}

const ShipConfig* FactoryRules::FindShip(const GameParam& gameParam, HarborShipType type) {
    if (!gameParam.factoryConfig || !gameParam.factoryConfig->shipConfig)
        return nullptr;
    return gameParam.factoryConfig->shipConfig->Find(type);
}

float FactoryRules::CraftTime(const GameParam& gameParam, const PartCraftProcess& line,
                              const PartConfig& recipe) {
    // Widening before the multiplication keeps a large amount times v from overflowing int. With
    // amount 3, v 4 and partValueToTime 500 the result is 6000 ms.
    const std::int64_t units = static_cast<std::int64_t>(line.amount) * recipe.v;
    return Constants(gameParam).partValueToTime * static_cast<float>(units);
}

float FactoryRules::ShipTime(const GameParam& gameParam, HarborShipType type) {
    const ShipConfig* ship = FindShip(gameParam, type);
    if (ship == nullptr) {
        throw RuleError("no harbor ship configuration for " + EnumText(type));
    }
    const float minutes = ship->GetStatValue(gameParam, ShipStatType::e);
    // The order of the single-precision steps affects rounding, so keep it. Two minutes with a
    // boost of 4 give 30000 ms.
    return minutes * 60.0f * 1000.0f / Constants(gameParam).shipsTimeBoost;
}

double FactoryRules::GemPrice(const GameParam& gameParam, double remainingMs) {
    const float timeToGem = Constants(gameParam).timeToGem;
    // Written as a negated comparison so that NaN is rejected along with zero and negative rates.
    if (!(timeToGem > 0.0f)) {
        throw RuleError("the factory constants have no positive time-to-gem rate");
    }
    // A started unit costs a whole gem: 61000 ms at a rate of 60000 costs 2. Time already run out
    // is clamped to 0 and costs nothing.
    return std::ceil(std::max(0.0, remainingMs) / static_cast<double>(timeToGem));
}

// Rounds up per reward, not on the total: two coin rewards of 50 at a CoinToGem of 100 cost 1 + 1
// gems, not 1.
std::int64_t FactoryRules::RecoveryPrice(const GameParam& gameParam, const HarborShipMission& mission) {
    std::int64_t price = 0;
    if (!mission.collectedRewards)
        return price;
    for (const RewardItem& reward : *mission.collectedRewards) {
        if (reward.rewardType == RewardType::Gem) {
            price += reward.amount;
        } else if (reward.rewardType == RewardType::Coin) {
            if (!gameParam.ResourceConversionRate || gameParam.ResourceConversionRate->CoinToGem <= 0) {
                throw RuleError("the configuration has no positive coin-to-gem rate");
            }
            const float gems = static_cast<float>(reward.amount) /
                               static_cast<float>(gameParam.ResourceConversionRate->CoinToGem);
            price += CeilToInt(gems, "recovery price");
        } else if (reward.rewardType == RewardType::Part) {
            const PartConfig* recipe = FindRecipe(gameParam, static_cast<PartType>(reward.id));
            if (recipe == nullptr)
                throw RuleError("a collected part has no configuration");
            const FactoryConstants& constants = Constants(gameParam);
            const float units = static_cast<float>(static_cast<std::int64_t>(reward.amount) * recipe->v);
            // A zero timeToGem makes this infinite or NaN, which CeilToInt turns into a RuleError.
            const float gems = constants.partValueToTime * units / constants.timeToGem;
            price += CeilToInt(gems, "recovery price");
        }
    }
    return price;
}

}  // namespace Korvane::CxShared
