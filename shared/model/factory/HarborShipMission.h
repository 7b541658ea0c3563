#pragma once
// One harbor ship slot and its current mission.

#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/factory/FactoryEnums.h"
#include "shared/model/profile/RewardItem.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct HarborShipMission {
    using MissionState = ::Korvane::CxShared::MissionState;

    int lastIndex = 0;  // index of the last applied harbor event; 0 at departure
    MissionState missionState{};
    HarborShipType shipType{};
    HarborIslandType islandType{};                               // None before one is chosen
    std::optional<std::vector<HarborIslandType>> candidIslands;  // offered for the next mission
    std::optional<std::vector<WeaponType>> equipedCards;         // None marks an empty slot
    // 16 upper-case letters and digits, or "NeedsTutorial" on slot 0 before the harbor tutorial.
    std::optional<std::string> missionID;
    double startTimestamp = 0;  // start of the current travel or preparation
    int shipHealth = 0;         // a mission returns successfully only above 0
    std::optional<std::vector<RewardItem>> possibleRewards;
    std::optional<std::vector<RewardItem>> collectedRewards;
    int speed = 0;  // ship stats s, l, r, d, set at departure
    int luck = 0;
    int radar = 0;
    int power = 0;
    bool isTurbo = false;

    // 1 / (speed * speedBoost) * 1000 * 1000, every step in single precision.
    float getEpoch(float speedBoost) const;

    CX_RECORD(HarborShipMission, lastIndex, missionState, shipType, islandType, candidIslands, equipedCards,
              missionID, startTimestamp, shipHealth, possibleRewards, collectedRewards, speed, luck, radar,
              power, isTurbo)
};

}  // namespace Korvane::CxShared
