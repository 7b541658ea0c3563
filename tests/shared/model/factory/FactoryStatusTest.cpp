/*
 * Pins the harbor that a new player starts with, and the single-precision arithmetic of a
 * mission's epoch. Init fills the missions, craft lines, market lines and blueprints; the expected
 * missions sit in the slot and id tables below. One test passes a seeded generator so that the ids
 * and the number of draws can be compared exactly. The other lets Init use its default generator
 * and can therefore check just the sizes and the form of the ids.
 */
#include "shared/model/factory/FactoryStatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvane::CxShared {
namespace {

using H = HarborShipType;
using I = HarborIslandType;
using S = MissionState;

struct SlotExpectation {
    H ship;
    S state;
};

// The index in this table is the harbor slot, so the order of the rows is checked too.
constexpr SlotExpectation kSlots[] = {
    {H::TurboBoat, S::WaitingForCommand},
    {H::Explorer, S::WaitingForCommand},
    {H::Merchant, S::Unlocked},
    {H::Hovercraft, S::Locked},
    {H::IceBreaker, S::Locked},
    {H::Destroyer, S::Locked},
    {H::DeepSea, S::Locked},
    {H::Submarine, S::Locked},
    {H::Collector, S::Locked},
    {H::Pirate, S::Locked},
    {H::GiantCargo, S::Locked},
};

// Slot ids drawn from a generator seeded with 0, one 16-character string per slot 1 to 10.
const char* const kSeed0Ids[] = {
    "031UHU6P9JKQWQ9B", "59YL349BZS7YTCGQ", "K9X1BNM8SZEJ62MQ", "FHOZWRH5304YWH66", "D4GX3H9RXZ3D0ZE6",
    "GRTLYQ43217KSXLK", "3IGCWYW7H7C6YDFD", "V8RFYUIWAM4CKZ89", "NSKSTCKR4WD0O7EZ", "W3YUGGVJ9UCJ4UXS",
};

TEST(FactoryStatusTest, InitBuildsTheNewPlayersHarbor) {
    FactoryStatus status;
    Random random(0);
    status.Init(random);

    ASSERT_TRUE(status.harborMissions.has_value());
    ASSERT_EQ(status.harborMissions->size(), std::size(kSlots));
    for (std::size_t slot = 0; slot < std::size(kSlots); ++slot) {
        SCOPED_TRACE(slot);
        const HarborShipMission& mission = (*status.harborMissions)[slot];
        EXPECT_EQ(mission.shipType, kSlots[slot].ship);
        EXPECT_EQ(mission.missionState, kSlots[slot].state);
        EXPECT_EQ(mission.islandType, I::None);
        // Slot 0 carries a fixed id and takes no draws, which shifts the table by one: slot 1 is
        // compared with kSeed0Ids[0].
        EXPECT_EQ(mission.missionID, slot == 0 ? "NeedsTutorial" : kSeed0Ids[slot - 1]);
        EXPECT_EQ(mission.lastIndex, 0);
        EXPECT_EQ(mission.startTimestamp, 0.0);
        EXPECT_EQ(mission.shipHealth, 0);
        EXPECT_FALSE(mission.isTurbo);
        EXPECT_FALSE(mission.equipedCards.has_value());
        EXPECT_FALSE(mission.possibleRewards.has_value());
        // The first two slots do have these lists and are checked separately after the loop; from
        // slot 2 on they must be absent, not merely empty.
        if (slot >= 2) {
            EXPECT_FALSE(mission.collectedRewards.has_value());
            EXPECT_FALSE(mission.candidIslands.has_value());
        }
    }
    const auto& missions = *status.harborMissions;
    ASSERT_TRUE(missions[0].collectedRewards.has_value());
    EXPECT_TRUE(missions[0].collectedRewards->empty());
    EXPECT_EQ(missions[0].candidIslands, (std::vector<I>{I::Hormuz, I::Atlantis, I::Madagascar}));
    ASSERT_TRUE(missions[1].collectedRewards.has_value());
    EXPECT_TRUE(missions[1].collectedRewards->empty());
    EXPECT_EQ(missions[1].candidIslands, (std::vector<I>{I::Easter, I::Volcano, I::StupidKing}));

    // Exactly ten ids of 16 draws each.
    Random reference(0);
    // One extra or missing draw anywhere in Init would leave the two generators unequal.
    for (int i = 0; i < 160; ++i)
        reference.Next();
    EXPECT_EQ(random, reference);

    std::vector<int> craftTypes;
    for (const PartCraftProcess& line : *status.craftProcesses) {
        craftTypes.push_back(static_cast<int>(line.type));
        EXPECT_EQ(line.ingredient1, PartType::Gear);
        EXPECT_EQ(line.ingredient2, PartType::Gear);
        EXPECT_EQ(line.amount, 0);
        EXPECT_EQ(line.startTimestamp, 0.0);
    }
    // Twelve lines in a fixed order: two of -1, one of -3, then nine of -2.
    EXPECT_EQ(craftTypes, (std::vector<int>{-1, -1, -3, -2, -2, -2, -2, -2, -2, -2, -2, -2}));
    std::vector<int> marketTypes;
    for (const PartCraftProcess& line : *status.marketProcesses)
        marketTypes.push_back(static_cast<int>(line.type));
    // The parentheses matter: they make six elements of -1, where braces would make the two
    // elements 6 and -1.
    EXPECT_EQ(marketTypes, (std::vector<int>(6, -1)));
    ASSERT_TRUE(status.partBluePrints.has_value());
    EXPECT_TRUE(status.partBluePrints->empty());
}

TEST(FactoryStatusTest, InitReplacesWhatWasThere) {
    FactoryStatus status;
    // The old sizes lie on both sides of the new ones, 3 against 11 missions and 20 against 12
    // craft lines, so appending to or keeping the old entries would show.
    status.harborMissions.emplace(3);
    status.craftProcesses.emplace(20);
    status.partBluePrints = std::vector<Part>{Part{PartType::Gear, 5}};
    status.Init();  // the shared unseeded generator
    EXPECT_EQ(status.harborMissions->size(), 11u);
    EXPECT_EQ(status.craftProcesses->size(), 12u);
    EXPECT_EQ(status.marketProcesses->size(), 6u);
    EXPECT_TRUE(status.partBluePrints->empty());
    // Starts at slot 1 because the fixed id of slot 0 does not have the 16-character form.
    for (std::size_t slot = 1; slot < status.harborMissions->size(); ++slot) {
        const std::string& id = *(*status.harborMissions)[slot].missionID;
        ASSERT_EQ(id.size(), 16u);
        for (char c : id)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << id;
    }
}

TEST(HarborShipMissionTest, EpochIsSinglePrecision) {
    HarborShipMission mission;
    mission.speed = 4;
    // The result is a million divided by speed times argument, here 1000000 / 4. This case is
    // exact in float, so it checks the formula and leaves rounding to the next two.
    EXPECT_EQ(mission.getEpoch(1.0f), 250000.0f);
    // Each step rounded to float; one product by 1e6, or any step in double, ends elsewhere
    // (769230.8125 and 111111.109375).
    mission.speed = 1;
    // Floats of this size are 0.0625 apart, so the expected value and the 769230.8125 named above
    // are direct neighbours.
    EXPECT_EQ(mission.getEpoch(1.3f), 769230.75f);
    mission.speed = 3;
    EXPECT_EQ(mission.getEpoch(3.0f), 111111.1171875f);
}

}  // namespace
}  // namespace Korvane::CxShared
