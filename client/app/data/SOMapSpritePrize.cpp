/*
 * Picks the sprite for a prize by reducing each reward shape to a PrizeType and looking that up in
 * the inherited table. The three operators differ only in where the chest type comes from: text in
 * a Prize, a typed field in a RewardEntry, a numeric id in a RewardItem. All of them pass through
 * FromReward, which hands chests on to GetBasedOnChestType. Values with no case end in
 * std::invalid_argument before the table is consulted.
 */
#include "client/app/data/SOMapSpritePrize.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "shared/rules/EnumText.h"

namespace Korvane::CxClient {

using CxShared::ChestType;
using CxShared::RewardType;

namespace {
template <class E>
std::string NameOf(E value) {
    return CxShared::EnumText(value);
}
}  // namespace

PrizeType SOMapSpritePrize::GetBasedOnChestType(ChestType chest) {
    switch (chest) {
        case ChestType::Bronze:
            return PrizeType::ChestSmall;
        case ChestType::Giant:
            return PrizeType::ChestGiant;
        case ChestType::ChestShop_1:
            return PrizeType::ChestShop1;
        case ChestType::ChestShop_2:
            return PrizeType::ChestShop2;
        case ChestType::ChestShop_3:
            return PrizeType::ChestShop3;
        case ChestType::CrownChest:
            return PrizeType::ChestCrown;
        case ChestType::BattlePassChest_1:
            // The numbers in the two names differ here, so the key cannot be derived from the
            // chest's name.
            return PrizeType::ChestBattlePass0;
        default:
            throw std::invalid_argument("Don't have chest type \"" + NameOf(chest) + "\"");
    }
}

PrizeType SOMapSpritePrize::FromReward(RewardType type, ChestType chest) {
    switch (type) {
        case RewardType::Coin:
            return PrizeType::Coin;
        case RewardType::Gem:
            return PrizeType::Gem;
        case RewardType::Card:
            return PrizeType::Card;
        case RewardType::Chest:
            // Only this case reads the chest argument, so callers may pass ChestType::None for
            // every other reward.
            return GetBasedOnChestType(chest);
        case RewardType::Part:
            return PrizeType::Part;
        case RewardType::Key:
            return PrizeType::Key;
        default:
            throw std::invalid_argument("Don't have reward type \"" + NameOf(type) + "\"");
    }
}

const SpriteReference& SOMapSpritePrize::operator[](const CxShared::Prize& prize) const {
    ChestType chest = ChestType::None;
    if (prize.Type == RewardType::Chest) {
        // A missing value becomes empty text, which the check below rejects.
        const std::string text = prize.Value.value_or(std::string());
        int number = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be one decimal number: "12" passes, while "12x" stops early, "" has
        // no digits and an out-of-range number sets ec.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            throw std::invalid_argument("The chest prize value \"" + text + "\" is not a chest type number");
        // The cast does not check that the number names a chest type; an unlisted one is rejected
        // by the default case of GetBasedOnChestType.
        chest = static_cast<ChestType>(number);
    }
    return GetValue(FromReward(prize.Type, chest));
}

const SpriteReference& SOMapSpritePrize::operator[](const CxShared::RewardEntry& entry) const {
    return GetValue(FromReward(entry.RewardType, entry.ChestType));
}

const SpriteReference& SOMapSpritePrize::operator[](const CxShared::RewardItem& item) const {
    // The id is cast whatever the reward type is, which is harmless because FromReward ignores it
    // unless the reward is a chest.
    return GetValue(FromReward(item.rewardType, static_cast<ChestType>(item.id)));
}

}  // namespace Korvane::CxClient
