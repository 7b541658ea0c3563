/*
 * Reads and changes one player record for the other rules, with no state of its own apart from the
 * process-wide OnResourceChange handler list. Coin and gem changes run through ChangeBalance,
 * which stores the new balance first and raises the event afterwards, so handlers hear of a change
 * that has already happened. Deck and item queries narrow down to SelectedDeck and FindItem, and
 * the overloads around them differ in how they report a miss: null, false, -1 or a RuleError. The
 * pointers and references they return point into the record and go stale when its vectors grow.
 */
#include "shared/rules/PlayerProfileEx.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/FloatToInt.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/RuleError.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {
namespace {

// 32-bit two's-complement addition, as the record's counters wrap on the other peers.
int WrappingAdd(int a, int b) {
    // Signed overflow is undefined in C++, so the sum is formed unsigned: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// balance must be the coin or gem field of this same profile, because type alone tells the
// handlers which one changed. args is moved from when the event is raised, so the caller must not
// use it afterwards.
void ChangeBalance(PlayerProfile& profile, int& balance, RewardType type, int amount,
                   std::vector<std::string>& args) {
    const int before = balance;
    balance = WrappingAdd(before, amount);
    // The balance is already stored here, so this return skips just the event and the cost of
    // building its payload.
    if (amount == 0 || !PlayerProfileEx::OnResourceChange.HasHandlers())
        return;
    try {
        PlayerProfileEx::OnResourceChange.Raise(PlayerProfileEx::ResourcesEventData(
            profile.hid.value_or(""), type, std::move(args), amount, WrappingAdd(before, amount)));
    } catch (const std::exception& error) {
        // Handlers are side effects of a finished change. Letting the exception out would make the
        // caller's rule fail halfway with the balance already altered.
        std::cout << "Calling resource event encountered error \"" << error.what() << "\"" << std::endl;
    } catch (...) {
        std::cout << "Calling resource event encountered error \"unknown error\"" << std::endl;
    }
}

// Null when the record has no decks or selectedDeck is negative or past the end. The sign is
// tested first, since a negative value would turn into a huge index in the cast below.
const std::vector<WeaponType>* SelectedDeck(const PlayerProfile& profile) {
    if (!profile.decks || profile.selectedDeck < 0 ||
        profile.selectedDeck >= static_cast<int>(profile.decks->size())) {
        return nullptr;
    }
    return &(*profile.decks)[static_cast<std::size_t>(profile.selectedDeck)];
}

}  // namespace

PlayerProfileEx::ResourceEvent PlayerProfileEx::OnResourceChange;

int PlayerProfileEx::ResourceEvent::Add(Handler handler) {
    std::lock_guard lock(mutex_);
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer handler.
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void PlayerProfileEx::ResourceEvent::Remove(int id) {
    std::lock_guard lock(mutex_);
    // An unknown id matches nothing and leaves the list as it is.
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

bool PlayerProfileEx::ResourceEvent::HasHandlers() const {
    std::lock_guard lock(mutex_);
    return !handlers_.empty();
}

void PlayerProfileEx::ResourceEvent::Raise(const ResourcesEventData& data) const {
    // Handlers run on a copy, outside the lock, so one of them may call Add or Remove without
    // deadlocking on the non-recursive mutex. A handler removed after the copy was taken can still
    // be called once more. An exception ends the loop and goes to the caller.
    std::vector<std::pair<int, Handler>> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = handlers_;
    }
    for (const auto& entry : snapshot)
        entry.second(data);
}

void PlayerProfileEx::AddCoin(PlayerProfile& profile, int amount, std::vector<std::string> args) {
    ChangeBalance(profile, profile.coin, RewardType::Coin, amount, args);
}

void PlayerProfileEx::AddGem(PlayerProfile& profile, int amount, std::vector<std::string> args) {
    ChangeBalance(profile, profile.gem, RewardType::Gem, amount, args);
}

bool PlayerProfileEx::HasUnconsumedReward(const PlayerProfile& profile) {
    if (!profile.unconsumedRewards) {
        throw RuleError("the record has no unconsumed reward list");
    }
    return !profile.unconsumedRewards->empty();
}

int PlayerProfileEx::CalLevel(const PlayerProfile& profile, const GameParam& param) {
    return CalLevel(profile.xp, param);
}

// Expects ascending thresholds, since the scan stops at the first one above xp. With {0, 100,
// 300}, xp 99 gives 1, xp 100 gives 2 and xp 300 gives 3. Without a table the level is 0.
int PlayerProfileEx::CalLevel(int xp, const GameParam& param) {
    if (!param.requiredXPForLevels)
        return 0;
    const std::vector<int>& thresholds = *param.requiredXPForLevels;
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        if (xp < thresholds[i])
            return static_cast<int>(i);
    }
    return static_cast<int>(thresholds.size());
}

void PlayerProfileEx::AddItem(std::vector<WeaponStat>& target, WeaponStat newItem) {
    // Checked before the append, so a duplicate leaves the list unchanged. Get relies on this, as
    // it returns the first match.
    if (ContainsKey(target, newItem.type)) {
        throw RuleError("WeaponStat list already has key " + EnumText(newItem.type));
    }
    target.push_back(newItem);
}

bool PlayerProfileEx::ContainsKey(const std::vector<WeaponStat>& target, WeaponType type) {
    for (const WeaponStat& stat : target) {
        if (stat.type == type)
            return true;
    }
    return false;
}

WeaponStat* PlayerProfileEx::Get(std::vector<WeaponStat>& target, WeaponType type) {
    for (WeaponStat& stat : target) {
        if (stat.type == type)
            return &stat;
    }
    return nullptr;
}

std::vector<const Item*> PlayerProfileEx::GetSpecificClass(const std::vector<Item>* items,
                                                           ItemClass targetClass,
                                                           const GameParam& gameParam) {
    std::vector<const Item*> result;
    if (items == nullptr)
        return result;
    for (const Item& item : *items) {
        // Skipped ahead of the class test, so that All leaves them out too and no configuration is
        // looked up for them.
        if (item.weaponType == WeaponType::Base || item.weaponType == WeaponType::BaseTower)
            continue;
        // All short-circuits the lookup. For another class, an owned kind without a configuration
        // entry makes GetConfig throw std::out_of_range.
        if (targetClass == ItemClass::All ||
            GameParamEx::GetConfig(gameParam, item.weaponType).itemClass == targetClass) {
            result.push_back(&item);
        }
    }
    return result;
}

std::vector<const Item*> PlayerProfileEx::GetSpecificClasses(const std::vector<Item>* items,
                                                             std::span<const ItemClass> targetClasses,
                                                             const GameParam& gameParam) {
    std::vector<const Item*> result;
    // One pass per class, so the result is grouped in the order of targetClasses, not in item
    // order. A class named twice, or All beside another class, yields the same item more than
    // once.
    for (ItemClass targetClass : targetClasses) {
        std::vector<const Item*> part = GetSpecificClass(items, targetClass, gameParam);
        result.insert(result.end(), part.begin(), part.end());
    }
    return result;
}

std::vector<WeaponType>& PlayerProfileEx::GetDeck(PlayerProfile& profile) {
    // Casting const away is allowed because the caller handed in a non-const profile. FindItem
    // does the same.
    return const_cast<std::vector<WeaponType>&>(GetDeck(static_cast<const PlayerProfile&>(profile)));
}

const std::vector<WeaponType>& PlayerProfileEx::GetDeck(const PlayerProfile& profile) {
    const std::vector<WeaponType>* deck = SelectedDeck(profile);
    if (deck == nullptr) {
        throw RuleError("selected deck " + std::to_string(profile.selectedDeck) + " is outside the decks");
    }
    return *deck;
}

bool PlayerProfileEx::HasItemInItems(const PlayerProfile& profile, WeaponType targetItem) {
    return FindItem(profile, targetItem) != nullptr;
}

bool PlayerProfileEx::HasItemInItems(PlayerProfile& profile, Item*& result, WeaponType type) {
    // result is overwritten on a miss too, with null.
    result = FindItem(profile, type);
    return result != nullptr;
}

Item* PlayerProfileEx::FindItem(PlayerProfile& profile, WeaponType type) {
    return const_cast<Item*>(FindItem(static_cast<const PlayerProfile&>(profile), type));
}

const Item* PlayerProfileEx::FindItem(const PlayerProfile& profile, WeaponType type) {
    if (!profile.items)
        return nullptr;
    for (const Item& item : *profile.items) {
        if (item.weaponType == type)
            return &item;
    }
    return nullptr;
}

Item& PlayerProfileEx::GetItem(PlayerProfile& profile, WeaponType type) {
    if (Item* item = FindItem(profile, type))
        return *item;
    throw RuleError("this profile doesn't have item type " + EnumText(type) + " in its items");
}

bool PlayerProfileEx::HasItemInDeck(const std::vector<WeaponType>& target, WeaponType targetItem) {
    int index = -1;
    return HasItemInDeck(target, index, targetItem);
}

bool PlayerProfileEx::HasItemInDeck(const PlayerProfile& profile, WeaponType targetItem) {
    return HasItemInDeck(GetDeck(profile), targetItem);
}

bool PlayerProfileEx::HasItemInDeck(const std::vector<WeaponType>& target, int& index,
                                    WeaponType targetItem) {
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i] == targetItem) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

bool PlayerProfileEx::HasItemInDeck(const PlayerProfile& profile, int& index, WeaponType targetItem) {
    return HasItemInDeck(GetDeck(profile), index, targetItem);
}

int PlayerProfileEx::GetBattlePassLimit(const PlayerProfile& profile, const GameParam& gameParam) {
    if (!gameParam.battlePass) {
        throw RuleError("the configuration has no battle pass");
    }
    const BattlePassConfig& pass = *gameParam.battlePass;
    // Guards the division by PrizeCooldown further down.
    if (pass.PrizeCooldown <= 0) {
        throw RuleError("the battle pass has no positive prize cooldown");
    }
    // The remainder restarts the count with each season of length Duration. Before StartTime it is
    // zero or negative, which can push the released count below WithoutCooldownPrizeCount.
    const double intoSeason = std::fmod(TimeModule::GetTimestamp() - pass.StartTime, pass.Duration);

    if (!profile.battlePassData) {
        throw RuleError("the record has no battle pass data");
    }
    // Crowns are spent step by step in 64 bits, so the subtraction cannot overflow. With prices
    // 10, 20, 30 and 35 crowns, 25 and then 5 are left, the third step goes negative, and covered
    // is 2.
    std::int64_t crowns = profile.battlePassData->Crown;
    std::int64_t covered = 0;
    if (pass.Prizes) {
        for (const BattlePassPrize& step : *pass.Prizes) {
            crowns -= step.Price;
            if (crowns < 0)
                break;
            ++covered;
        }
    }
    // With 3 steps free of cooldown, 250000 into the season and a cooldown of 86400, the quotient
    // 2.89 truncates to 2 and 5 steps are released.
    const std::int64_t released =
        static_cast<std::int64_t>(pass.WithoutCooldownPrizeCount) +
        TruncateToInt(intoSeason / static_cast<double>(pass.PrizeCooldown), "battle pass release count");
    const std::int64_t limit = std::min(covered, released);
    // The upper end needs no clamp, because limit cannot exceed the number of prizes covered. The
    // lower end does, since released may be far negative.
    return static_cast<int>(std::max<std::int64_t>(limit, std::numeric_limits<int>::min()));
}

// Levels other than Gold and Free read as 0 here and are ignored by SetProgress.
int PlayerProfileEx::GetProgress(const ProfileBattlePassData& data, BattlePassLevel level) {
    switch (level) {
        case BattlePassLevel::Gold:
            return data.ProgressGold;
        case BattlePassLevel::Free:
            return data.ProgressFree;
        default:
            return 0;
    }
}

void PlayerProfileEx::SetProgress(ProfileBattlePassData& data, BattlePassLevel level, int value) {
    if (level == BattlePassLevel::Gold) {
        data.ProgressGold = value;
    } else if (level == BattlePassLevel::Free) {
        data.ProgressFree = value;
    }
}

}  // namespace Korvane::CxShared
