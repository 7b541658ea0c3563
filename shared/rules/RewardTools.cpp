/*
 * Rolls the contents of a chest, takes its price and stores won cards in the player record.
 * GenerateChestRewards collects coins, gems and tutorial cards, then draws the remaining slots
 * from weighted pools, guaranteed rarities first; the set of used ids keeps a kind from being
 * dealt twice. It returns rewards without adding them to the balances or items, but its tutorial
 * step does change the record. AddCardToProfile writes the owned items that CalcNewCardCoefficient
 * reads in a later roll. SinkPrice is separate and pays through PlayerProfileEx::AddGem or the key
 * count.
 */
#include "shared/rules/RewardTools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "shared/Dictionary.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/random/RandomEx.h"
#include "shared/random/WeightedMember.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/FloatToInt.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxShared {
namespace {

using Pool = std::vector<WeightedMember<RewardItem>>;

int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Amounts are computed in 64 bits and narrowed at the very end, so an oversized configuration
// raises an error instead of wrapping.
int NarrowAmount(std::int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw RuleError("chest card amount does not fit in 32 bits");
    }
    return static_cast<int>(value);
}

RewardItem Card(WeaponType type, int amount, bool isNew) {
    RewardItem card;
    card.rewardType = RewardType::Card;
    card.id = static_cast<int>(type);
    card.amount = amount;
    card.isNew = isNew;
    return card;
}

// The guaranteed rarities of a roll, one per slot they fill, kept as runs so that a huge configured
// count cannot make the roll allocate.
class GuaranteedSlots {
public:
    void Append(RarityType rarity, int count) {
        // Empty and negative counts add no run, which keeps the total equal to the sum of the
        // runs.
        if (count <= 0)
            return;
        runs_.push_back({rarity, count});
        total_ += count;
    }
    std::int64_t Count() const { return total_; }
    RarityType At(std::int64_t index) const {
        // Walks the runs, taking off the length of those passed. With two Common and one Epic,
        // index 2 becomes 0 in the second run and gives Epic.
        for (const auto& run : runs_) {
            if (index < run.count)
                return run.rarity;
            index -= run.count;
        }
        throw RuleError("guaranteed slot outside the guarantees");
    }

private:
    struct Run {
        RarityType rarity;
        std::int64_t count;
    };
    std::vector<Run> runs_;
    std::int64_t total_ = 0;
};

RarityType RarityOf(const GameParam& gameParam, int id) {
    return GameParamEx::GetConfig(gameParam, static_cast<WeaponType>(id)).rarityType;
}

// A slot can be filled when its pool holds a kind not handed out yet, of the slot's rarity (any for
// None), with a weight that can be drawn.
bool CanFill(const Pool& pool, const std::unordered_set<int>& used, RarityType rarity,
             const GameParam& gameParam) {
    for (const auto& member : pool) {
        if (member.Probability > 0.0 && used.count(member.Value.id) == 0 &&
            (rarity == RarityType::None || RarityOf(gameParam, member.Value.id) == rarity)) {
            return true;
        }
    }
    return false;
}

// The position of a named step, or -1. A missing step makes a test of the form step < -1 fail for
// ordinary steps, so its tutorial branch is passed over.
int StepIndex(const TutorialSteps& tutorialSteps, std::string_view key) {
    if (!tutorialSteps.steps)
        return -1;
    const auto& steps = *tutorialSteps.steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].stepKey && *steps[i].stepKey == key)
            return static_cast<int>(i);
    }
    return -1;
}

// Tutorial cards go into deck 0, whichever deck is selected.
std::vector<WeaponType>& FirstDeck(PlayerProfile& profile) {
    if (!profile.decks || profile.decks->empty()) {
        throw RuleError("the record has no first deck for the tutorial cards");
    }
    return (*profile.decks)[0];
}

}  // namespace

std::vector<RewardItem> RewardTools::GenerateChestRewards(ChestType chestType, Random& random,
                                                          PlayerProfile& profile, const GameParam& gameParam,
                                                          const TutorialSteps& tutorialSteps) {
    const ChestConfig* config = GameParamEx::GetConfig(gameParam, chestType);
    if (config == nullptr) {
        throw RuleError("no chest configuration for " + EnumText(chestType));
    }
    // A working copy, because GetTutorialRewards lowers it for the cards it deals. The configured
    // numCardType stays unchanged for the share computation below.
    int slots = config->numCardType;
    std::unordered_set<int> used;

    std::vector<RewardItem> rewards;
    // An amount of 0 or less is accepted here and filtered out at the end.
    rewards.push_back(GameParamEx::GetChestReward(gameParam, profile, chestType, RewardType::Coin));
    rewards.push_back(GameParamEx::GetChestReward(gameParam, profile, chestType, RewardType::Gem));
    // Must run before the draws: it puts the tutorial kinds into used and fixes how many slots are
    // left to roll.
    for (RewardItem& card : GetTutorialRewards(used, slots, profile, tutorialSteps))
        rewards.push_back(card);

    Pool all;
    Pool epic;
    Pool legendary;
    const int arena = GameParamEx::CalculateArena(gameParam, profile.trophy);
    const std::int64_t arenaLevel = static_cast<std::int64_t>(arena) + 1;
    const std::size_t kinds = gameParam.items ? gameParam.items->size() : 0;
    for (std::size_t t = 0; t < kinds; ++t) {
        // The position in items is the kind's numeric value, so the order of that list must match
        // WeaponType.
        const WeaponType type = static_cast<WeaponType>(t);
        const ItemConfig& item = (*gameParam.items)[t];
        if (item.unlockLevel > arenaLevel || !GameParamEx::IsCard(type, gameParam))
            continue;
        bool isNew = false;
        const double coefficient = CalcNewCardCoefficient(static_cast<int>(t), isNew, profile, gameParam);
        const double weight = item.getRarity(0, isNew);
        // The provisional amount doubles as a marker: 1 for a kind not yet owned, 0 for an owned
        // one whose amount is worked out after the draw.
        const WeightedMember<RewardItem> member(Card(type, isNew ? 1 : 0, isNew), coefficient * weight);
        // Epic and Legendary cards also enter pools of their own, so a guaranteed slot of those
        // rarities need not draw through the common mass. Other rarities are drawn from the full
        // pool and rejected when they do not fit.
        all.push_back(member);
        if (item.rarityType == RarityType::Legendary)
            legendary.push_back(member);
        if (item.rarityType == RarityType::Epic)
            epic.push_back(member);
    }

    GuaranteedSlots guaranteed;
    // Cards still to hand out, per guaranteed rarity, with the chest's overall total under None.
    Dictionary<RarityType, std::int64_t> remaining;
    if (config->guarantee) {
        for (const Guarantee& g : *config->guarantee) {
            remaining[g.rarityType] = g.amount;
            // The first arena gives no Epic or Legendary guarantee and the second no Legendary
            // one. Their card budget is recorded all the same, so a lucky draw is still deducted
            // from it.
            if (arenaLevel <= 1) {
                if (g.rarityType == RarityType::Epic || g.rarityType == RarityType::Legendary)
                    continue;
            } else if (arena == 1 && g.rarityType == RarityType::Legendary) {
                continue;
            }
            guaranteed.Append(g.rarityType, g.numCard);
        }
    }
    // Set after the guarantees, so the total wins over a guarantee entry for None.
    remaining[RarityType::None] = config->totalCard;

    int draws = 0;
    // i advances when a card is accepted; a rejected draw repeats the same slot.
    for (std::int64_t i = 0; i < slots;) {
        RarityType rarity = RarityType::None;
        // -1 stands for an amount not decided yet.
        std::int64_t amount = -1;
        if (i < guaranteed.Count()) {
            rarity = guaranteed.At(i);
            // Slots of one rarity share its amount evenly and the last takes what is left. Amount
            // 10 over 3 slots gives 3, 3 and then 10 - 3 - 3 = 4.
            if (i != guaranteed.Count() - 1 && guaranteed.At(i + 1) == rarity) {
                // The entry is found by the rarity's numeric value, not by a search, so the
                // guarantee list has to be laid out in that order.
                const std::size_t position = static_cast<std::size_t>(rarity);
                if (!config->guarantee || position >= config->guarantee->size()) {
                    throw RuleError("the chest has no guarantee entry at the position of " +
                                    EnumText(rarity));
                }
                const Guarantee& g = (*config->guarantee)[position];
                if (g.numCard == 0) {
                    throw RuleError("the chest's guarantee of " + EnumText(rarity) + " has no card count");
                }
                amount = static_cast<std::int64_t>(g.amount) / g.numCard;
            } else {
                amount = remaining[rarity];
            }
        } else if (i == static_cast<std::int64_t>(config->numCardType) - 1) {
            // The last configured slot, when not guaranteed, is a Common card that absorbs the
            // rest of the chest's total.
            rarity = RarityType::Common;
            amount = remaining[RarityType::None];
        }

        const Pool& pool = rarity == RarityType::Legendary ? legendary
                           : rarity == RarityType::Epic    ? epic
                                                           : all;
        // Without this test a slot with no usable kind would reject draw after draw until the
        // limit is hit.
        if (!CanFill(pool, used, rarity, gameParam)) {
            throw RuleError("chest slot " + std::to_string(i) + " of " + EnumText(chestType) +
                            " cannot be filled with a card of rarity " + EnumText(rarity));
        }
        // Counts draws for the current slot and is reset when it is filled. It bounds the time
        // spent on kinds that are possible but extremely unlikely.
        if (++draws > MaxDrawsPerSlot) {
            throw RuleError("chest slot " + std::to_string(i) + " of " + EnumText(chestType) +
                            " was not filled after " + std::to_string(MaxDrawsPerSlot) + " draws");
        }
        RewardItem card = RandomEx::GetWeightedRandomMembers(pool, 1, &random).at(0);

        if (amount == -1 && card.amount == 0) {
            // An owned kind outside a guarantee: its rarity's share of the cards left to the free slots.
            const float share =
                GameParamEx::GetConfig(gameParam, static_cast<WeaponType>(card.id)).getAmount(0, false);
            const float freeSlots =
                static_cast<float>(config->numCardType) - static_cast<float>(guaranteed.Count());
            // With 50 cards, 5 kinds and 1 guaranteed slot, each free slot stands for 12.5 cards;
            // a share of 0.25 gives 3.125, rounded up to 4.
            const float perSlot = static_cast<float>(config->totalCard) / freeSlots;
            const float product = share * perSlot;
            amount = CeilToInt(product, "chest card amount");
        }
        // A new kind in a free slot still carries -1 here and becomes 1. An exhausted budget is
        // likewise raised to 1, so a filled slot holds at least one card.
        const std::int64_t finalAmount = std::max<std::int64_t>(1, amount);

        // Rejection comes before the budgets, rewards and used ids are touched, so a repeated draw
        // starts from the same state.
        const RarityType cardRarity = RarityOf(gameParam, card.id);
        if (used.count(card.id) != 0 || (rarity != RarityType::None && cardRarity != rarity))
            continue;

        // Find leaves rarities without a guarantee entry alone. A free slot that happens to draw a
        // guaranteed rarity is charged to that budget as well as to the total.
        if (std::int64_t* left = remaining.Find(cardRarity))
            *left -= finalAmount;
        remaining[RarityType::None] -= finalAmount;
        card.amount = NarrowAmount(finalAmount);
        rewards.push_back(card);
        used.insert(card.id);
        ++i;
        draws = 0;
    }

    // Cards hold at least 1, so this drops coin or gem rewards that came out empty.
    std::erase_if(rewards, [](const RewardItem& reward) { return reward.amount <= 0; });
    return rewards;
}

// Picks fixed cards by where the player's step lies relative to named tutorial steps. The first
// two groups also put their new cards into the first deck and set numRewards to 0, so nothing is
// rolled. Once the tutorial is completed it returns no cards and leaves the record alone.
std::vector<RewardItem> RewardTools::GetTutorialRewards(std::unordered_set<int>& ids, int& numRewards,
                                                        PlayerProfile& profile,
                                                        const TutorialSteps& tutorialSteps) {
    const int step = profile.currentTutorialStep;
    const int completed = StepIndex(tutorialSteps, "R_Tutorial_Completed");
    std::vector<RewardItem> cards;
    if (step < StepIndex(tutorialSteps, "D_Battle2_Intro")) {
        cards = {Card(WeaponType::Gatling, 1, true), Card(WeaponType::DefenceTower, 4, false),
                 Card(WeaponType::BaseCommonRider, 1, true)};
        std::vector<WeaponType>& deck = FirstDeck(profile);
        deck.push_back(WeaponType::Gatling);
        deck.push_back(WeaponType::BaseCommonRider);
        numRewards = 0;
    } else if (step < StepIndex(tutorialSteps, "D_Battle3_Intro")) {
        cards = {Card(WeaponType::Healer, 1, true), Card(WeaponType::FreezeTower, 1, true),
                 Card(WeaponType::SniperTower, 4, false)};
        std::vector<WeaponType>& deck = FirstDeck(profile);
        deck.push_back(WeaponType::Healer);
        deck.push_back(WeaponType::FreezeTower);
        numRewards = 0;
    } else if (step < completed) {
        cards = {Card(WeaponType::Cannon, 1, true), Card(WeaponType::BazookaTower, 1, true),
                 Card(WeaponType::FastFreeze, 1, true)};
        // The three fixed cards use up three slots: 5 kinds leave 2 to roll, and a chest of 3 or
        // fewer rolls none.
        numRewards = WrappingAdd(numRewards, -3);
    }
    for (const RewardItem& card : cards)
        ids.insert(card.id);

    if (step < completed) {
        const auto& steps = *tutorialSteps.steps;  // completed >= 0, so the list exists
        if (step < 0) {
            throw RuleError("tutorial step " + std::to_string(step) + " is outside the tutorial");
        }
        const auto& key = steps[static_cast<std::size_t>(step)].stepKey;
        // Moves the player past the chest click. The cards above were already chosen with the old
        // step, so the change takes effect from the next call.
        if (key && *key == "A_Chest_Click")
            profile.currentTutorialStep = WrappingAdd(profile.currentTutorialStep, 2);
    }
    return cards;
}

// Scales a card's drop weight by what the player has collected: 1.0 normally, much less for a
// well-collected kind, and 0 for an owned kind of rarity None, which then cannot be drawn.
// isNewCard is true when no owned item matches.
double RewardTools::CalcNewCardCoefficient(int cardId, bool& isNewCard, const PlayerProfile& profile,
                                           const GameParam& gameParam) {
    isNewCard = false;
    bool owned = false;
    if (profile.items) {
        for (const Item& item : *profile.items) {
            if (static_cast<int>(item.weaponType) != cardId)
                continue;
            owned = true;
            const ItemConfig& config = GameParamEx::GetConfig(gameParam, item.weaponType);
            if (config.rarityType == RarityType::None)
                return 0.0;
            const RequiredForUpgrade& upgrade = gameParam.GetRequiredForUpgrade(config.rarityType);
            if (!upgrade.requiredCards) {
                throw RuleError("the upgrade table of " + EnumText(config.rarityType) +
                                " has no card counts");
            }
            const std::vector<int>& required = *upgrade.requiredCards;
            // Adds the cards already spent on upgrades to those in hand. Level 3 with costs 2, 4
            // and 10 and 5 cards left counts as 21. at() throws when the level runs past the
            // table.
            std::int64_t collected = item.cardAmount;
            for (int level = 0; level < item.level; ++level)
                collected += required.at(static_cast<std::size_t>(level));
            if (required.at(12) < collected)
                return static_cast<double>(0.01f);
            if (required.at(13) < collected)
                return static_cast<double>(0.001f);
        }
    }
    if (!owned)
        isNewCard = true;
    return 1.0;
}

void RewardTools::AddCardToProfile(WeaponType type, int amount, PlayerProfile& profile,
                                   const GameParam& gameParam) {
    if (Item* item = PlayerProfileEx::FindItem(profile, type)) {
        item->cardAmount = WrappingAdd(item->cardAmount, amount);
        return;
    }
    const ItemConfig& config = GameParamEx::GetConfig(gameParam, type);
    Item item;
    item.health = 1.0f;
    item.weaponType = type;
    // The first card is the unlock itself and is not counted as spare: receiving 4 of a new kind
    // stores 3.
    item.cardAmount = WrappingAdd(amount, -1);
    item.level = config.GetMinimumLevelBasedOnRarity();
    if (!profile.items)
        profile.items.emplace();
    // May reallocate the items, so Item pointers taken earlier must not be used after this call.
    profile.items->push_back(item);
}

// Takes the price of the requested chest. True means it was paid; false means it was refused, with
// keys, gems and slots untouched. A request without a chest, or a slot index out of range, throws.
bool RewardTools::SinkPrice(const GiveRewardsRequest& request, PlayerProfile& profile,
                            const GameParam& gameParam, const StoreConfig& storeConfig) {
    const std::optional<GiveRewardChestData> data = request.Translate<GiveRewardChestData>();
    if (!data) {
        throw RuleError("the reward request carries no chest");
    }
    if (IsMenuChest(data->Type)) {
        if (!profile.chests || data->Id < 0 || data->Id >= static_cast<int>(profile.chests->size())) {
            throw RuleError("chest slot " + std::to_string(data->Id) + " is outside the chest slots");
        }
        Chest& slot = (*profile.chests)[static_cast<std::size_t>(data->Id)];
        if (slot.chestType == ChestType::None)
            return false;
        // The price follows the chest lying in the slot, not the kind named in the request.
        const int price = GameParamEx::GetChestPriceToUnlockOrBuy(gameParam, slot.chestType);
        if (profile.keys >= price) {
            profile.keys = WrappingAdd(profile.keys, -price);
        } else {
            // Gems per key. With price 10, 4 keys, 20 gems and a ratio of 2.5, the gems are worth
            // 8 keys, 8 + 4 covers the price, and the 6 missing keys cost 15 gems.
            const float ratio = gameParam.gemToKeyRatio;
            const std::int64_t keysFromGems =
                TruncateToInt(std::floor(static_cast<float>(profile.gem) / ratio), "gems in keys");
            if (keysFromGems + profile.keys < price)
                return false;
            const float cost = ratio * static_cast<float>(static_cast<std::int64_t>(price) - profile.keys);
            // A fractional cost is cut in the player's favour: 3 keys at 1.5 cost 4 gems.
            PlayerProfileEx::AddGem(profile, -TruncateToInt(cost, "key price in gems"),
                                    {"SinkPrice", "BuyKeys"});
            profile.keys = 0;
        }
        // Emptying the slot after payment keeps the same chest from being charged again, since the
        // next call finds None. A caller that needs the chest kind must read it beforehand.
        slot.chestType = ChestType::None;
        return true;
    }
    if (data->Type == ChestType::ChestShop_1 || data->Type == ChestType::ChestShop_2 ||
        data->Type == ChestType::ChestShop_3) {
        if (!storeConfig.ShopItem)
            return false;
        for (const ShopItem& item : *storeConfig.ShopItem) {
            if (item.UXStoreGroup != UXStoreGroupEnum::ChestGroup || !item.RewardEntry ||
                item.RewardEntry->empty() || (*item.RewardEntry)[0].ChestType != data->Type) {
                continue;
            }
            // The first matching offer decides; when the gems do not reach its price, later offers
            // are not tried.
            if (profile.gem < item.Price)
                return false;
            PlayerProfileEx::AddGem(profile, -item.Price, {"SinkPrice", "BuyingShopChest"});
            return true;
        }
    }
    return false;
}

// The kinds that SinkPrice looks up in the player's chest slots and charges in keys, unlike the
// shop chests, which cost gems.
bool RewardTools::IsMenuChest(ChestType chestType) {
    return chestType == ChestType::Bronze || chestType == ChestType::Giant ||
           chestType == ChestType::Tutorial;
}

}  // namespace Korvane::CxShared
