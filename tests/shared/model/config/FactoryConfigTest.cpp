/*
 * Exercises the island draw, the speed boost and the two-step ship stat lookup against
 * configuration trees built by hand. Optional sections start out absent, so a test first checks
 * that a lookup through a missing section throws std::out_of_range, or emplaces the section and
 * then checks the value. The draw depends on the state of the generator passed in, so its results
 * are pinned to a fixed seed and the generator is compared afterwards.
 */
#include "shared/model/config/FactoryConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "shared/model/config/GameParam.h"

namespace Korvane::CxShared {
namespace {

IslandConfig Island(HarborIslandType type) {
    IslandConfig island;
    island.t = type;
    return island;
}

// The order of this list is part of the expected results: reordering it changes which islands seed
// 7 picks.
FactoryConfig FiveIslands() {
    FactoryConfig config;
    config.islandConfig =
        std::vector<IslandConfig>{Island(HarborIslandType::Atlantis), Island(HarborIslandType::Pompei),
                                  Island(HarborIslandType::Volcano), Island(HarborIslandType::Hormuz),
                                  Island(HarborIslandType::Easter)};
    return config;
}

TEST(FactoryConfigTest, GetRandomIslandsReproducesTheSeededDraw) {
    const FactoryConfig config = FiveIslands();
    using H = HarborIslandType;
    Random three(7);
    EXPECT_EQ(config.GetRandomIslands(&three, 3), (std::vector<H>{H::Pompei, H::Easter, H::Volcano}));
    // One raw draw per pick: the generator is where three draws leave it.
    Random reference(7);
    for (int i = 0; i < 3; ++i)
        reference.Next();
    EXPECT_EQ(three, reference);

    // More than the list: every island once, in the seeded order.
    Random all(7);
    EXPECT_EQ(config.GetRandomIslands(&all, 10),
              (std::vector<H>{H::Pompei, H::Easter, H::Volcano, H::Atlantis, H::Hormuz}));
    Random none(7);
    EXPECT_TRUE(config.GetRandomIslands(&none, 0).empty());
    EXPECT_TRUE(config.GetRandomIslands(&none, -3).empty());
    EXPECT_EQ(none, Random(7));  // no pick, no draw

    // A configuration without an island list is an error, unlike a request for zero islands, which
    // returns an empty result.
    EXPECT_THROW(FactoryConfig{}.GetRandomIslands(&none, 3), std::out_of_range);
}

TEST(FactoryConfigTest, SpeedBoostTriplesForTurbo) {
    FactoryConfig config;
    EXPECT_THROW(config.GetSpeedBoost(false), std::out_of_range);
    config.constants.emplace();
    config.constants->shipsTimeBoost = 1.7f;
    EXPECT_EQ(config.GetSpeedBoost(false), 1.7f);
    EXPECT_EQ(config.GetSpeedBoost(true), 1.7f * 3.0f);  // single-precision product
}

// The outer key of the ship table is the grade and the inner key is the stat.
TEST(FactoryConfigTest, ShipStatValueGoesThroughGradeThenStat) {
    GameParam param;
    param.factoryConfig.emplace();
    FactoryConstants& constants = param.factoryConfig->constants.emplace();
    constants.ship.emplace();
    (*constants.ship)[StatValue::L][ShipStatType::s] = 1.0f;
    (*constants.ship)[StatValue::l][ShipStatType::s] = 2.0f;  // "l" and "L" are distinct grades
    (*constants.ship)[StatValue::H][ShipStatType::e] = 30.0f;

    EXPECT_EQ(constants.GetShipStatValue(ShipStatType::s, StatValue::L), 1.0f);
    EXPECT_EQ(constants.GetShipStatValue(ShipStatType::s, StatValue::l), 2.0f);
    // Grade l exists but holds no e, while grade m on the next line has no row at all; both end in
    // the same exception.
    EXPECT_THROW(constants.GetShipStatValue(ShipStatType::e, StatValue::l), std::out_of_range);
    EXPECT_THROW(constants.GetShipStatValue(ShipStatType::s, StatValue::m), std::out_of_range);

    ShipConfig ship;
    EXPECT_THROW(ship.GetStatValue(param, ShipStatType::s), std::out_of_range);
    ship.st.emplace();
    (*ship.st)[ShipStatType::s] = StatValue::l;
    (*ship.st)[ShipStatType::e] = StatValue::H;
    // The ship maps s to grade l, and the constants map grade l and stat s to 2.0.
    EXPECT_EQ(ship.GetStatValue(param, ShipStatType::s), 2.0f);
    EXPECT_EQ(ship.GetStatValue(param, ShipStatType::e), 30.0f);
    EXPECT_THROW(ship.GetStatValue(param, ShipStatType::d), std::out_of_range);
    // The ship has a grade for s here, so the exception comes from the empty tree.
    EXPECT_THROW(ship.GetStatValue(GameParam{}, ShipStatType::s), std::out_of_range);
}

}  // namespace
}  // namespace Korvane::CxShared
