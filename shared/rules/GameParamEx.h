#pragma once
// Rules over the configuration tree: item classes, chest configurations, prices and rewards, the
// arena of a trophy count, the trophy road, prize texts, and the translations between prizes,
// reward entries, rolled rewards and unconsumed rewards. Stateless; the reward translations read
// the clock. Errors are RuleError (or std::out_of_range from the tree's positional lookups).

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shared/model/config/ArenaConfig.h"
#include "shared/model/config/ChestConfig.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/ItemConfig.h"
#include "shared/model/config/Prize.h"
#include "shared/model/profile/RewardEntry.h"
#include "shared/model/profile/RewardItem.h"
#include "shared/model/profile/RewardReason.h"

namespace Korvane::CxShared {

struct GameParam;
struct PlayerProfile;
struct UnconsumedReward;

// A trophy-road prize with its absolute trophy position and its arena; prize is null for none.
struct TrophyRoadPrizeAt {
    const TrophyRoadPrize* prize = nullptr;
    int position = 0;
    int arena = 0;
};

class GameParamEx {
public:
    // The items entry of a kind; std::out_of_range for a kind without one.
    static const ItemConfig& GetConfig(const GameParam& target, WeaponType type);
    // The first chest configuration of that kind, or null.
    static const ChestConfig* GetConfig(const GameParam& target, ChestType type);
    static int GetChestPriceToUnlockOrBuy(const GameParam& target, ChestType type);
    // The coins or gems of a chest in the player's arena: min + arena * ((max - min) / arenas).
    static RewardItem GetChestReward(const GameParam& target, const PlayerProfile& profile,
                                     ChestType chestType, RewardType rewardType);

    // False for None, Base and BaseTower; otherwise whether the item's class is targetClass (All
    // is not special here).
    static bool MatchClass(const GameParam& target, WeaponType type, ItemClass targetClass);
    // False for Base and BaseTower; otherwise whether the item's class is one of targetClasses.
    static bool MatchClasses(const GameParam& target, WeaponType type,
                             std::span<const ItemClass> targetClasses);
    // False for None, Base and BaseTower; otherwise whether the item's class is not Unavailable.
    static bool IsCard(WeaponType target, const GameParam& gameParam);

    // The arena of a trophy count: the first arena (but the last) whose running sum of lengths
    // exceeds the count, else the last. -1 when there are no arenas.
    static int CalculateArena(const GameParam& target, int trophy);
    static int CalculateArena(std::span<const ArenaConfig> target, int trophy);
    static const ArenaConfig& GetArena(const GameParam& target, int trophy);
    // The trophies of the arenas before arenaIndex (0 for arenaIndex <= 0).
    static int CalculatePreviousArenasTrophy(const GameParam& target, int arenaIndex);
    static int GetTrophyRoadArenaPosition(std::span<const ArenaConfig> target, int arena);
    // A prize's absolute trophy position.
    static int GetTrophyRoadPrizePosition(std::span<const ArenaConfig> target, int arenaIndex,
                                          int prizeIndex);
    // The first prize beyond the last one the player received.
    static TrophyRoadPrizeAt FindTrophyRoadNextPrize(const GameParam& gameParam,
                                                     const PlayerProfile& profile);
    // The next prize when the player's best trophy count has reached it; otherwise none.
    static TrophyRoadPrizeAt FindTrophyRoadClaimablePrize(const GameParam& gameParam,
                                                          const PlayerProfile& profile);
    // The card kinds, ascending, that unlock in that arena.
    static std::vector<WeaponType> GetCardsToUnlock(const GameParam& gameParam, int arenaIndex);

    // Prize texts.
    static std::pair<WeaponType, int> GetCardPrizeData(const Prize& prize);
    static ChestType GetChestPrizeData(const Prize& prize);
    static int GetAmount(const Prize& prize);

    // Translations. The reward entries are stamped with the current UTC date.
    static RewardEntry Translate(const Prize& prize);
    static RewardEntry Translate(const Prize& prize, RewardReason reason, int arena);
    static RewardItem Translate(const RewardEntry& reward);
    static Prize TranslateToPrize(const RewardEntry& rewardEntry);
    static UnconsumedReward Translate(const Prize& prize, RewardReason reason,
                                      std::optional<std::string> packageType);

    // The arena list of the tree (empty when it has none).
    static std::span<const ArenaConfig> Arenas(const GameParam& target);
};

}  // namespace Korvane::CxShared
