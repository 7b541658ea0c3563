#pragma once
// Factory and harbor configuration: part recipes, harbor ships and islands, numeric tables,
// and the costs of unlocking harbor slots and craft lines.

#include <optional>
#include <vector>

#include "shared/Dictionary.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/PartConfig.h"
#include "shared/model/config/PartType.h"
#include "shared/random/Random.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct GameParam;

// The stat grades of one harbor ship.
struct ShipConfig {
    std::optional<Dictionary<ShipStatType, StatValue>> st;

    // The number that this ship's grade of `statType` means, from the factory constants of
    // `gameParam`. A missing table or key raises std::out_of_range.
    float GetStatValue(const GameParam& gameParam, ShipStatType statType) const;

    CX_RECORD(ShipConfig, st)
};

struct IslandConfig {
    HarborIslandType t{};
    StatValue D{};
    StatValue R{};
    StatValue T{};
    MonsterType M{};
    std::optional<std::vector<PartType>> topR;  // the top rewards shown in the island selection

    CX_RECORD(IslandConfig, t, D, R, T, M, topR)
};

struct FactoryConstants {
    // What a grade means for each ship stat (travel time "e" in minutes).
    std::optional<Dictionary<StatValue, Dictionary<ShipStatType, float>>> ship;
    // A number per card kind and ship stat; carried.
    std::optional<Dictionary<WeaponType, Dictionary<ShipStatType, float>>> cards;
    float partValueToTime = 0;  // ms of craft time per unit of a part's value
    float shipsTimeBoost = 0;   // divisor of harbor travel times
    float timeToGem = 0;        // ms of remaining time that one gem pays for

    // The ship value of grade `statValue` and stat `statType`; a missing table or key raises
    // std::out_of_range.
    float GetShipStatValue(ShipStatType statType, StatValue statValue) const;

    CX_RECORD(FactoryConstants, ship, cards, partValueToTime, shipsTimeBoost, timeToGem)
};

struct FactoryConfig {
    std::optional<std::vector<PartConfig>> partConfig;
    std::optional<Dictionary<HarborShipType, ShipConfig>> shipConfig;
    std::optional<std::vector<IslandConfig>> islandConfig;
    std::optional<FactoryConstants> constants;
    // Entry i: what unlocking harbor slot i (craft line i) costs, parts and currencies.
    std::optional<std::vector<Dictionary<PartType, int>>> unlockShip;
    std::optional<std::vector<Dictionary<PartType, int>>> unlockCraft;

    // `count` distinct islands of islandConfig picked with `rnd` (the shared unseeded generator
    // when null), their types in pick order; every island once when count exceeds the list.
    std::vector<HarborIslandType> GetRandomIslands(Random* rnd, int count) const;

    // constants.shipsTimeBoost, three times that for a turbo mission.
    float GetSpeedBoost(bool isTurbo) const;

    CX_RECORD(FactoryConfig, partConfig, shipConfig, islandConfig, constants, unlockShip, unlockCraft)
};

}  // namespace Korvane::CxShared
