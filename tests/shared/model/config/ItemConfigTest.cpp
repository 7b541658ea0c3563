#include "shared/model/config/ItemConfig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/model/config/LevelScaling.h"
#include "shared/model/config/PirateConfig.h"

namespace Korvane::CxShared {
namespace {

struct ScalingCase {
    float base;
    int level;
    float ratio;
    float expected;
};

// Pinned results of "power and product in double, one rounding to float". Computing the power
// or the product in float, or widening 1.1 as a double literal, gives a different last bit.
constexpr ScalingCase kScalingCases[] = {
    {100.0f, 1, 1.1f, 100.0f},
    {47.5f, 1, 7.0f, 47.5f},
    {100.0f, 3, 1.1f, 121.00000762939453f},
    {100.0f, 9, 1.1f, 214.35891723632812f},
    {100.0f, 3, 1.05f, 110.24999237060547f},
    {100.0f, 6, 1.05f, 127.62812805175781f},
    {100.0f, 14, 1.1f, 345.22723388671875f},
    {100.0f, 0, 2.0f, 50.0f},  // below level 1 the power goes negative
};

// The kept powers are the bits std::pow gives, whichever ratio asked last and for any exponent.
TEST(ItemConfigTest, KeptLevelPowersAreThoseOfThePowerFunction) {
    const float ratios[] = {1.1f, 1.05f, 1.1f, 7.0f, 0.5f, 1.1f};
    for (int round = 0; round < 2; ++round) {
        for (float ratio : ratios) {
            for (int exponent : {0, 1, 2, 13, 31, 32, 40, -1, -7, 2}) {
                SCOPED_TRACE(testing::Message() << ratio << "^" << exponent);
                EXPECT_EQ(LevelFactor(ratio, exponent),
                          std::pow(static_cast<double>(ratio), static_cast<double>(exponent)));
            }
        }
    }
}

TEST(ItemConfigTest, LevelScalingRoundsOnceFromDouble) {
    for (const ScalingCase& c : kScalingCases) {
        SCOPED_TRACE(testing::Message() << c.base << " level " << c.level << " ratio " << c.ratio);
        ItemConfig item;
        item.health = c.base;
        item.hullDamage = c.base;
        item.deviceDamage = c.base;
        EXPECT_EQ(item.getHealth(c.level, c.ratio), c.expected);
        EXPECT_EQ(item.getHullDamage(c.level, c.ratio), c.expected);
        EXPECT_EQ(item.getDeviceDamage(c.level, c.ratio), c.expected);

        PirateConfig pirate;
        pirate.health = c.base;
        pirate.damage = c.base;
        EXPECT_EQ(pirate.getHealth(c.level, c.ratio), c.expected);
        EXPECT_EQ(pirate.getDamage(c.level, c.ratio), c.expected);
    }
}

TEST(ItemConfigTest, EachScaledStatReadsItsOwnBase) {
    ItemConfig item;
    item.health = 10;
    item.hullDamage = 20;
    item.deviceDamage = 30;
    EXPECT_EQ(item.getHealth(2, 2.0f), 20.0f);
    EXPECT_EQ(item.getHullDamage(2, 2.0f), 40.0f);
    EXPECT_EQ(item.getDeviceDamage(2, 2.0f), 60.0f);
    PirateConfig pirate;
    pirate.health = 5;
    pirate.damage = 7;
    EXPECT_EQ(pirate.getHealth(3, 2.0f), 20.0f);
    EXPECT_EQ(pirate.getDamage(3, 2.0f), 28.0f);
}

struct RarityCase {
    RarityType rarity;
    double weightNew;
    double weightOwned;
    float shareOwned;
    int minimumLevel;
};

constexpr RarityCase kRarityCases[] = {
    {RarityType::None, 0.0, 0.0, 0.0f, 1},
    {RarityType::Common, 2.5, 2.5, 1.0f, 1},
    {RarityType::Rare, 1.0, 1.0, 0.25f, 3},
    {RarityType::Epic, 0.25, 0.1, 0.2f, 6},
    {RarityType::Legendary, 0.05, 0.01, 0.05f, 9},
    {static_cast<RarityType>(5), 0.0, 0.0, 0.0f, 1},
    {static_cast<RarityType>(-1), 0.0, 0.0, 0.0f, 1},
};

TEST(ItemConfigTest, RarityTablesAndStartingLevel) {
    for (const RarityCase& c : kRarityCases) {
        SCOPED_TRACE(static_cast<int>(c.rarity));
        ItemConfig item;
        item.rarityType = c.rarity;
        for (int level : {0, 1, 13}) {  // the level takes no part
            EXPECT_EQ(item.getRarity(level, true), c.weightNew);
            EXPECT_EQ(item.getRarity(level, false), c.weightOwned);
            EXPECT_EQ(item.getAmount(level, false), c.shareOwned);
            EXPECT_EQ(item.getAmount(level, true), 0.25f);
        }
        EXPECT_EQ(item.GetMinimumLevelBasedOnRarity(), c.minimumLevel);
    }
    // The share column is single precision: 0.2 is the float nearest to it, not the double.
    ItemConfig epic;
    epic.rarityType = RarityType::Epic;
    EXPECT_EQ(static_cast<double>(epic.getAmount(1, false)), static_cast<double>(0.2f));
    EXPECT_NE(static_cast<double>(epic.getAmount(1, false)), 0.2);
}

}  // namespace
}  // namespace Korvane::CxShared
