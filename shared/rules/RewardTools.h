#pragma once
// The reward rules: the seeded chest roll, the fixed rewards of the tutorial chests, the weight of
// a card in a roll, adding rolled cards to the collection, and paying keys or gems to open a chest.
// Client and server repeat the roll on their copies of the record, so the order of the draws and
// every floating-point step are part of the rule.

#include <unordered_set>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/profile/RewardItem.h"
#include "shared/random/Random.h"

namespace Korvane::CxShared {

struct GameParam;
struct GiveRewardsRequest;
struct PlayerProfile;
struct StoreConfig;
struct TutorialSteps;

class RewardTools {
public:
    // The most draws one card slot may take before the roll gives up; a valid configuration
    // needs a handful. Reached only when a slot can practically never be filled.
    static constexpr int MaxDrawsPerSlot = 100000;

    // The chest's coins, gems, tutorial cards and rolled cards, in that order, without entries of
    // amount 0 or less. Only the tutorial rewards change the record (first deck, tutorial step).
    // RuleError for a chest without configuration, an empty pool, or a slot that cannot be filled.
    static std::vector<RewardItem> GenerateChestRewards(ChestType chestType, Random& random,
                                                        PlayerProfile& profile, const GameParam& gameParam,
                                                        const TutorialSteps& tutorialSteps);

    // The fixed cards of a tutorial chest; adds their kinds to ids, sets or lowers numRewards, may
    // add cards to the first deck and advance the tutorial step.
    static std::vector<RewardItem> GetTutorialRewards(std::unordered_set<int>& ids, int& numRewards,
                                                      PlayerProfile& profile,
                                                      const TutorialSteps& tutorialSteps);

    // A card kind's weight factor in a roll, and whether the player lacks it.
    static double CalcNewCardCoefficient(int cardId, bool& isNewCard, const PlayerProfile& profile,
                                         const GameParam& gameParam);

    // Adds cards of a kind: to the owned item, or as a new item at the rarity's starting level.
    static void AddCardToProfile(WeaponType type, int amount, PlayerProfile& profile,
                                 const GameParam& gameParam);

    // Pays for opening the chest the request names (keys, or gems for missing keys; gems for a shop
    // chest); true when paid. Used by the server.
    static bool SinkPrice(const GiveRewardsRequest& request, PlayerProfile& profile,
                          const GameParam& gameParam, const StoreConfig& storeConfig);

    // Bronze, Giant and Tutorial.
    static bool IsMenuChest(ChestType chestType);
};

}  // namespace Korvane::CxShared
