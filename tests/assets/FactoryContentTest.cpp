// The factory and the harbor: every recipe names existing parts, craft times agree with part
// values, every harbor ship and island is configured, and every unlock can be paid.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "tests/assets/ContentFiles.h"
#include "tests/assets/ContentRules.h"

namespace Korvane::CxShared::ContentTest {
namespace {

constexpr int kPartTypeCount = 51;  // Gear 0 .. Glass 50
constexpr int kHarborShipCount = 11;
constexpr int kIslandCount = 15;  // Atlantis 1 .. Easter 15

std::map<PartType, const PartConfig*> Recipes() {
    std::map<PartType, const PartConfig*> out;
    for (const PartConfig& recipe : *Param().factoryConfig->partConfig)
        out[recipe.t] = &recipe;
    return out;
}

bool IsPart(PartType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) < kPartTypeCount;
}

TEST(FactoryContent, EveryPartHasOneRecipeNamingExistingParts) {
    const auto& recipes = *Param().factoryConfig->partConfig;
    const auto byType = Recipes();
    EXPECT_EQ(recipes.size(), static_cast<std::size_t>(kPartTypeCount));
    EXPECT_EQ(byType.size(), recipes.size());  // one recipe per part
    for (const PartConfig& r : recipes) {
        SCOPED_TRACE(NameOf(r.t));
        EXPECT_TRUE(IsPart(r.t));
        EXPECT_GT(r.v, 0);
        const bool raw = r.g1 == PartType::AddItem && r.g2 == PartType::AddItem;
        if (raw) {
            EXPECT_EQ(r.aG1, 0);
            EXPECT_EQ(r.aG2, 0);
            continue;
        }
        ASSERT_TRUE(IsPart(r.g1) && IsPart(r.g2));
        EXPECT_NE(r.g1, r.g2);
        EXPECT_GT(r.aG1, 0);
        EXPECT_GT(r.aG2, 0);
        // The selection screen shows the craft time from the ingredients' values; it is the real
        // time only when the value is what the ingredients are worth.
        EXPECT_EQ(r.v, r.aG1 * byType.at(r.g1)->v + r.aG2 * byType.at(r.g2)->v);
    }
}

TEST(FactoryContent, RecipesHaveNoCycle) {
    const auto byType = Recipes();
    std::map<PartType, int> state;  // 1 visiting, 2 done
    std::function<bool(PartType)> acyclic = [&](PartType t) {
        if (state[t] == 2)
            return true;
        if (state[t] == 1)
            return false;
        state[t] = 1;
        const PartConfig& r = *byType.at(t);
        const bool ok = r.g1 == PartType::AddItem || (acyclic(r.g1) && acyclic(r.g2));
        state[t] = 2;
        return ok;
    };
    for (const auto& [type, recipe] : byType)
        EXPECT_TRUE(acyclic(type)) << NameOf(type);
}

TEST(FactoryContent, EveryCardCraftsFromTwoExistingParts) {
    // Entries 0 and 1 are what one copy costs; entry 2 repeats entry 0, so a reader of entries
    // 1 and 2 finds the same two parts.
    const GameParam& param = Param();
    const auto byType = Recipes();
    for (int i = 0; i < kWeaponTypeCount; ++i) {
        const auto kind = static_cast<WeaponType>(i);
        const auto& parts = param.GetItemConfig(kind).ingradientsAndPieces;
        ASSERT_TRUE(parts.has_value()) << NameOf(kind);
        if (!IsCard(param, kind)) {
            EXPECT_TRUE(parts->empty()) << NameOf(kind);
            continue;
        }
        ASSERT_EQ(parts->size(), 3u) << NameOf(kind);
        for (const Part& p : *parts) {
            EXPECT_TRUE(IsPart(p.type) && byType.count(p.type)) << NameOf(kind);
            EXPECT_GT(p.amount, 0) << NameOf(kind);
        }
        EXPECT_NE(parts->at(0).type, parts->at(1).type) << NameOf(kind);
        EXPECT_EQ(parts->at(2).type, parts->at(0).type) << NameOf(kind);
        EXPECT_EQ(parts->at(2).amount, parts->at(0).amount) << NameOf(kind);
    }
}

TEST(FactoryContent, EveryHarborShipAndIslandIsConfigured) {
    const FactoryConfig& factory = *Param().factoryConfig;
    const FactoryConstants& constants = *factory.constants;
    for (int s = 0; s < kHarborShipCount; ++s) {
        const auto ship = static_cast<HarborShipType>(s);
        const ShipConfig* config = factory.shipConfig->Find(ship);
        ASSERT_NE(config, nullptr) << NameOf(ship);
        EXPECT_EQ(config->st->size(), 8u) << NameOf(ship);
        // Travel time (stat e, minutes) and health must be positive for a mission to return.
        EXPECT_GT(config->GetStatValue(Param(), ShipStatType::e), 0.0f) << NameOf(ship);
        EXPECT_GE(config->GetStatValue(Param(), ShipStatType::h), 1.0f) << NameOf(ship);
        EXPECT_GT(config->GetStatValue(Param(), ShipStatType::s), 0.0f)
            << NameOf(ship);  // the epoch divides by it
    }
    EXPECT_EQ(constants.ship->size(), 5u);
    for (const auto& [grade, stats] : *constants.ship)
        EXPECT_EQ(stats.size(), 8u) << NameOf(grade);
    EXPECT_GT(constants.partValueToTime, 0.0f);
    EXPECT_GT(constants.shipsTimeBoost, 0.0f);
    EXPECT_GT(constants.timeToGem, 0.0f);
    for (WeaponType card : Cards(Param()))
        EXPECT_NE(constants.cards->Find(card), nullptr) << NameOf(card);

    std::set<int> islands;
    for (const IslandConfig& island : *factory.islandConfig) {
        EXPECT_TRUE(islands.insert(static_cast<int>(island.t)).second) << NameOf(island.t);
        EXPECT_NE(island.M, MonsterType::None) << NameOf(island.t);
        ASSERT_TRUE(island.topR.has_value());
        EXPECT_FALSE(island.topR->empty());
        for (PartType p : *island.topR)
            EXPECT_TRUE(IsPart(p)) << NameOf(island.t);
    }
    EXPECT_EQ(islands.size(), static_cast<std::size_t>(kIslandCount));
    EXPECT_EQ(*islands.begin(), 1);
}

TEST(FactoryContent, UnlockCostsCoverEverySlotAndLineAndArePayableInParts) {
    // The unlock commands test and take each key of a cost as a part stack, so currencies and
    // blueprint markers there could never be paid.
    const FactoryConfig& factory = *Param().factoryConfig;
    const FactoryStatus initial = InitialFactory();
    EXPECT_EQ(factory.unlockShip->size(), initial.harborMissions->size());
    EXPECT_EQ(factory.unlockCraft->size(), initial.craftProcesses->size());
    for (const auto* costs : {&factory.unlockShip, &factory.unlockCraft}) {
        for (std::size_t i = 0; i < (*costs)->size(); ++i) {
            for (const auto& [part, amount] : (*costs)->at(i)) {
                EXPECT_TRUE(IsPart(part)) << i << ": " << NameOf(part);
                EXPECT_GT(amount, 0) << i;
            }
        }
    }
    // Slots and lines open from the start cost nothing.
    for (std::size_t i = 0; i < initial.harborMissions->size(); ++i) {
        const bool open = initial.harborMissions->at(i).missionState == MissionState::WaitingForCommand;
        EXPECT_EQ(factory.unlockShip->at(i).empty(), open) << i;
    }
    for (std::size_t i = 0; i < initial.craftProcesses->size(); ++i) {
        const bool open = initial.craftProcesses->at(i).type == PartType::AddItem;
        EXPECT_EQ(factory.unlockCraft->at(i).empty(), open) << i;
    }
}

}  // namespace
}  // namespace Korvane::CxShared::ContentTest
