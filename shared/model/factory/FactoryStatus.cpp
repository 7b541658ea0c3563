/*
 * Builds the factory state of a new player. Init fills local lists of ships, craft lines and
 * market lines first and moves them into the members at the end, so an exception while they are
 * being built leaves the old state in place. Ship slots follow kStartingSlots, and the code after
 * the loop addresses slots 0 and 1 by index.
 */
#include "shared/model/factory/FactoryStatus.h"
#include "shared/serialization/JsonMapping.h"

#include "shared/random/RandomEx.h"

namespace Korvane::CxShared {

namespace {

struct StartingSlot {
    HarborShipType ship;
    MissionState state;
};

// Slot order of a new harbor; it is not the order of the ship enumeration.
constexpr StartingSlot kStartingSlots[] = {
    {HarborShipType::TurboBoat, MissionState::WaitingForCommand},
    {HarborShipType::Explorer, MissionState::WaitingForCommand},
    {HarborShipType::Merchant, MissionState::Unlocked},
    {HarborShipType::Hovercraft, MissionState::Locked},
    {HarborShipType::IceBreaker, MissionState::Locked},
    {HarborShipType::Destroyer, MissionState::Locked},
    {HarborShipType::DeepSea, MissionState::Locked},
    {HarborShipType::Submarine, MissionState::Locked},
    {HarborShipType::Collector, MissionState::Locked},
    {HarborShipType::Pirate, MissionState::Locked},
    {HarborShipType::GiantCargo, MissionState::Locked},
};

// Two open lines, one that can be unlocked next and nine locked ones.
constexpr int kCraftLines = 12;
constexpr int kMarketLines = 6;

// The ingredients keep value 0, which is PartType::Gear and not a marker.
PartCraftProcess Line(PartType type) {
    PartCraftProcess line;
    line.type = type;
    return line;
}

}  // namespace

void FactoryStatus::Init() {
    Init(RandomEx::Shared());
}

void FactoryStatus::Init(Random& random) {
    std::vector<HarborShipMission> missions;
    for (const StartingSlot& slot : kStartingSlots) {
        HarborShipMission mission;
        mission.shipType = slot.ship;
        mission.missionState = slot.state;
        mission.islandType = HarborIslandType::None;
        missions.push_back(std::move(mission));
    }
    // The first slot waits for the harbor tutorial; the others get ids drawn in slot order.
    missions[0].missionID = "NeedsTutorial";
    // Ten draws for eleven slots. With a seeded generator, an added or reordered draw changes the
    // ids that come after it.
    for (std::size_t slot = 1; slot < missions.size(); ++slot) {
        missions[slot].missionID = RandomEx::GetRandomString(16, &random);
    }
    // Makes the list present but empty; from slot 2 on it stays null. Slots 0 and 1 are the ones
    // that start in WaitingForCommand, so only they get islands to choose from.
    missions[0].collectedRewards.emplace();
    missions[0].candidIslands = {HarborIslandType::Hormuz, HarborIslandType::Atlantis,
                                 HarborIslandType::Madagascar};
    missions[1].collectedRewards.emplace();
    missions[1].candidIslands = {HarborIslandType::Easter, HarborIslandType::Volcano,
                                 HarborIslandType::StupidKing};

    std::vector<PartCraftProcess> craft;
    craft.push_back(Line(PartType::AddItem));
    craft.push_back(Line(PartType::AddItem));
    craft.push_back(Line(PartType::Unlocked));
    while (craft.size() < kCraftLines)
        craft.push_back(Line(PartType::Locked));

    // Market lines have no locked stage here: all six start open.
    std::vector<PartCraftProcess> market(kMarketLines, Line(PartType::AddItem));

    harborMissions = std::move(missions);
    craftProcesses = std::move(craft);
    marketProcesses = std::move(market);
    // An empty list rather than null; blueprints held before are dropped.
    partBluePrints.emplace();
}

CX_DEFINE_COMPILED_MAPPING(FactoryStatus)

}  // namespace Korvane::CxShared
