#pragma once
// Rules that read and change the player record: coin and gem changes with the resource-change
// event, the level from experience, deck and owned-card queries, the card-usage list, and the
// battle pass limit and progress. Every change of coins or gems by the rules goes through AddCoin
// or AddGem with its list of reason tags.

#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/profile/Item.h"
#include "shared/model/profile/ProfileBattlePassData.h"
#include "shared/model/profile/WeaponStat.h"

namespace Korvane::CxShared {

struct GameParam;
struct PlayerProfile;

class PlayerProfileEx {
public:
    // The payload of the resource-change event.
    struct ResourcesEventData {
        std::string Hid;                // the player's hid
        RewardType Type{};              // Coin or Gem
        std::vector<std::string> Data;  // the reason tags the caller passed
        int Amount = 0;                 // the change
        int AfterChangeAmount = 0;      // the balance after it

        ResourcesEventData(std::string hid, RewardType type, std::vector<std::string> data, int amount,
                           int afterChangeAmount)
            : Hid(std::move(hid)),
              Type(type),
              Data(std::move(data)),
              Amount(amount),
              AfterChangeAmount(afterChangeAmount) {}
    };

    // A list of handlers; adding, removing and raising are atomic with respect to each other.
    class ResourceEvent {
    public:
        using Handler = std::function<void(const ResourcesEventData&)>;
        // Returns the id that removes the handler again.
        int Add(Handler handler);
        void Remove(int id);
        bool HasHandlers() const;
        // Calls every handler in the order added (on a snapshot taken under the lock).
        void Raise(const ResourcesEventData& data) const;

    private:
        mutable std::mutex mutex_;
        std::vector<std::pair<int, Handler>> handlers_;
        int nextId_ = 1;
    };

    // The server registers handlers (for its accounting); the client registers none.
    static ResourceEvent OnResourceChange;

    // coin += amount (32-bit, wrapping; the balance is not checked), then the event when amount is
    // not 0 and a handler is registered. A failing handler is reported on the standard output and
    // never reaches the caller; the change stands.
    static void AddCoin(PlayerProfile& profile, int amount, std::vector<std::string> args);
    static void AddGem(PlayerProfile& profile, int amount, std::vector<std::string> args);

    // unconsumedRewards is not empty; RuleError when the record has no such list.
    static bool HasUnconsumedReward(const PlayerProfile& profile);

    // The player level of an experience: the first index of requiredXPForLevels whose threshold
    // exceeds xp. At or above the last threshold it is the table length (the level after the last
    // threshold, as the battle computes it), so it is never 0 for a non-empty table.
    static int CalLevel(const PlayerProfile& profile, const GameParam& param);
    static int CalLevel(int xp, const GameParam& param);

    // The card-usage list: one entry per kind.
    static void AddItem(std::vector<WeaponStat>& target, WeaponStat newItem);
    static bool ContainsKey(const std::vector<WeaponStat>& target, WeaponType type);
    static WeaponStat* Get(std::vector<WeaponStat>& target, WeaponType type);

    // The items, in list order, that are not of kind Base or BaseTower and whose class is
    // targetClass (every such item for All). The pointers refer into `items`.
    static std::vector<const Item*> GetSpecificClass(const std::vector<Item>* items, ItemClass targetClass,
                                                     const GameParam& gameParam);
    static std::vector<const Item*> GetSpecificClasses(const std::vector<Item>* items,
                                                       std::span<const ItemClass> targetClasses,
                                                       const GameParam& gameParam);

    // The selected deck itself; RuleError when selectedDeck is outside decks.
    static std::vector<WeaponType>& GetDeck(PlayerProfile& profile);
    static const std::vector<WeaponType>& GetDeck(const PlayerProfile& profile);

    // Owned cards (items), at most one per kind.
    static bool HasItemInItems(const PlayerProfile& profile, WeaponType targetItem);
    static bool HasItemInItems(PlayerProfile& profile, Item*& result, WeaponType type);
    static Item* FindItem(PlayerProfile& profile, WeaponType type);
    static const Item* FindItem(const PlayerProfile& profile, WeaponType type);
    // RuleError "this profile doesn't have item type {0} in its items" when not owned.
    static Item& GetItem(PlayerProfile& profile, WeaponType type);

    static bool HasItemInDeck(const std::vector<WeaponType>& target, WeaponType targetItem);
    static bool HasItemInDeck(const PlayerProfile& profile, WeaponType targetItem);
    // index = the first position of the kind, or -1.
    static bool HasItemInDeck(const std::vector<WeaponType>& target, int& index, WeaponType targetItem);
    static bool HasItemInDeck(const PlayerProfile& profile, int& index, WeaponType targetItem);

    // How many battle pass steps the player may have claimed by now: the smaller of the leading
    // steps the crowns cover and the steps released so far this season.
    static int GetBattlePassLimit(const PlayerProfile& profile, const GameParam& gameParam);
    static int GetProgress(const ProfileBattlePassData& data, BattlePassLevel level);
    static void SetProgress(ProfileBattlePassData& data, BattlePassLevel level, int value);
};

}  // namespace Korvane::CxShared
