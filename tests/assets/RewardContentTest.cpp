// Chests, arenas and their trophy road, the battle pass, daily tasks and the piggy bank: every
// chest roll can fill its slots in every arena, and every configured prize reaches the player.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/assets/ContentFiles.h"
#include "tests/assets/ContentRules.h"

namespace Korvane::CxShared::ContentTest {
namespace {

constexpr int kChestTypeCount = 8;  // Bronze 0 .. BattlePassChest_1 7
constexpr int kMostKeys = 10;

// The card kinds a chest roll draws from in an arena (0-based), by rarity.
std::map<RarityType, int> PoolByRarity(const GameParam& param, int arena,
                                       const std::set<WeaponType>& used = {}) {
    std::map<RarityType, int> out;
    for (WeaponType kind : Cards(param)) {
        const ItemConfig& c = param.GetItemConfig(kind);
        if (c.unlockLevel <= arena + 1 && !used.count(kind))
            ++out[c.rarityType];
    }
    return out;
}

// The guaranteed slots of a chest in an arena, in roll order: Epic and Legendary guarantees are
// not rolled in the first arena, nor Legendary ones in the second.
std::vector<RarityType> GuaranteedSlots(const ChestConfig& chest, int arena) {
    std::vector<RarityType> out;
    for (const Guarantee& g : *chest.guarantee) {
        const bool epicOrBetter = g.rarityType == RarityType::Epic || g.rarityType == RarityType::Legendary;
        if (arena == 0 && epicOrBetter)
            continue;
        if (arena == 1 && g.rarityType == RarityType::Legendary)
            continue;
        out.insert(out.end(), static_cast<std::size_t>(g.numCard), g.rarityType);
    }
    return out;
}

TEST(RewardContent, EveryChestKindIsConfiguredOnce) {
    const GameParam& param = Param();
    std::set<int> kinds;
    for (const ChestConfig& chest : *param.chestConfigs) {
        EXPECT_TRUE(kinds.insert(static_cast<int>(chest.chestType)).second) << NameOf(chest.chestType);
        ASSERT_TRUE(chest.guarantee.has_value()) << NameOf(chest.chestType);
        EXPECT_LE(chest.minCoin, chest.maxCoin);
        EXPECT_LE(chest.minGem, chest.maxGem);
        EXPECT_GE(chest.numCardType, 1);
    }
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kChestTypeCount));
    EXPECT_EQ(*kinds.begin(), 0);
    // Slot chests are opened with keys; a player holds at most ten.
    for (ChestType kind : {ChestType::Bronze, ChestType::Giant, ChestType::Tutorial}) {
        EXPECT_LE(FindChest(param, kind)->priceToUnlockOrBuy, kMostKeys);
    }
}

TEST(RewardContent, EveryChestGuaranteeCanBeFilledFromItsPoolsInEveryArena) {
    const GameParam& param = Param();
    const int arenas = static_cast<int>(param.arenaConfig->size());
    for (const ChestConfig& chest : *param.chestConfigs) {
        for (int arena = 0; arena < arenas; ++arena) {
            SCOPED_TRACE(NameOf(chest.chestType) + " in arena " + std::to_string(arena + 1));
            auto pool = PoolByRarity(param, arena);
            const auto guaranteed = GuaranteedSlots(chest, arena);
            std::map<RarityType, int> wanted;
            for (std::size_t i = 0; i < guaranteed.size(); ++i) {
                ++wanted[guaranteed[i]];
                // Two slots of one rarity in a row read the guarantee at that rarity's position.
                if (i + 1 < guaranteed.size() && guaranteed[i + 1] == guaranteed[i]) {
                    const auto at = static_cast<std::size_t>(guaranteed[i]);
                    ASSERT_LT(at, chest.guarantee->size());
                    EXPECT_EQ(chest.guarantee->at(at).rarityType, guaranteed[i]);
                }
            }
            for (const auto& [rarity, n] : wanted)
                EXPECT_GE(pool[rarity], n) << NameOf(rarity);
            // No kind comes twice, and the last slot is Common: in the worst case every free slot
            // took a Common before it.
            const int slots = chest.numCardType;
            const int g = static_cast<int>(guaranteed.size());
            int total = 0;
            for (const auto& [rarity, n] : pool)
                total += n;
            EXPECT_GE(total, slots);
            if (slots - 1 >= g) {
                EXPECT_GE(pool[RarityType::Common], wanted[RarityType::Common] + (slots - 1 - g) + 1);
            }
        }
        int promised = 0;
        for (const Guarantee& g : *chest.guarantee)
            promised += g.amount;
        EXPECT_GT(chest.totalCard, promised) << NameOf(chest.chestType) << ": nothing left for the last slot";
    }
}

TEST(RewardContent, TutorialChestCanRollItsFreeSlotsBesideTheTutorialCards) {
    const GameParam& param = Param();
    const ChestConfig& chest = *FindChest(param, ChestType::Tutorial);
    // The third tutorial chest hands out three fixed new cards and rolls the rest in arena 1.
    const std::set<WeaponType> fixed = {WeaponType::Cannon, WeaponType::BazookaTower, WeaponType::FastFreeze};
    EXPECT_GE(chest.numCardType, 3);
    auto pool = PoolByRarity(param, 0, fixed);
    int total = 0;
    for (const auto& [rarity, n] : pool)
        total += n;
    EXPECT_GE(total, chest.numCardType - 3);
    for (WeaponType kind : {WeaponType::Gatling, WeaponType::DefenceTower, WeaponType::BaseCommonRider,
                            WeaponType::Healer, WeaponType::FreezeTower, WeaponType::SniperTower,
                            WeaponType::Cannon, WeaponType::BazookaTower, WeaponType::FastFreeze}) {
        EXPECT_TRUE(IsCard(param, kind)) << NameOf(kind);
        EXPECT_EQ(param.GetItemConfig(kind).unlockLevel, 1) << NameOf(kind);
    }
}

TEST(RewardContent, EveryArenaHasPrizesInOrderAndEveryPrizeReachesThePlayer) {
    const GameParam& param = Param();
    const auto& arenas = *param.arenaConfig;
    ASSERT_GE(arenas.size(), 2u);
    std::set<std::string> ids;
    for (std::size_t a = 0; a < arenas.size(); ++a) {
        SCOPED_TRACE("arena " + std::to_string(a + 1));
        const ArenaConfig& arena = arenas[a];
        EXPECT_TRUE(ids.insert(arena.id.value_or("")).second);
        EXPECT_GT(arena.length, 0);
        ASSERT_TRUE(arena.prizes.has_value());
        EXPECT_FALSE(arena.prizes->empty());
        int previous = 0;  // a prize at the very start of the road is skipped for a new player
        for (const TrophyRoadPrize& prize : *arena.prizes) {
            EXPECT_GT(prize.position, previous);
            EXPECT_LT(prize.position, arena.length);
            previous = prize.position;
            EXPECT_EQ(PrizeProblem(param, prize.Prize, static_cast<int>(a)), "");
        }
    }
}

TEST(RewardContent, BattlePassStepsAllBecomeClaimableWithinASeason) {
    const GameParam& param = Param();
    const BattlePassConfig& pass = *param.battlePass;
    ASSERT_GT(pass.PrizeCooldown, 0);
    ASSERT_GT(pass.Duration, 0.0);
    const auto& steps = *pass.Prizes;
    ASSERT_FALSE(steps.empty());
    const double claimable = pass.WithoutCooldownPrizeCount + (pass.Duration - 1) / pass.PrizeCooldown;
    EXPECT_GE(claimable, static_cast<double>(steps.size()));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_GT(steps[i].Price, 0);
        ASSERT_TRUE(steps[i].Prizes.has_value());
        for (BattlePassLevel level : {BattlePassLevel::Free, BattlePassLevel::Gold}) {
            const Prize* prize = steps[i].Prizes->Find(level);
            ASSERT_NE(prize, nullptr) << NameOf(level);
            EXPECT_EQ(PrizeProblem(param, *prize, -1), "") << NameOf(level);
        }
    }
}

TEST(RewardContent, DailyTaskChestsAndPiggyBankAreUsable) {
    const GameParam& param = Param();
    const DailyTaskConfig& tasks = *param.dailyTaskConfig;
    // The panel opens both rewards as chests; the menu badge counts a streak of seven.
    for (const auto& prize : {tasks.dailyRewardItem, tasks.weeklyRewardItems}) {
        ASSERT_TRUE(prize.has_value());
        EXPECT_EQ(prize->Type, RewardType::Chest);
        EXPECT_EQ(PrizeProblem(param, prize, -1), "");
    }
    EXPECT_EQ(tasks.streakCount, 7);
    const PiggyBankConfig& bank = *param.piggyBank;
    EXPECT_LE(bank.ThresholdCoin, bank.CapacityCoin);
    EXPECT_LE(bank.ThresholdGem, bank.CapacityGem);
    EXPECT_GT(bank.MultiplierCoin, 0.0f);
    EXPECT_GT(bank.MultiplierGem, 0.0f);
    EXPECT_GT(bank.Interval, 0.0);
    EXPECT_GT(bank.ActiveDuration, 0.0);
}

}  // namespace
}  // namespace Korvane::CxShared::ContentTest
