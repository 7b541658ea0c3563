#pragma once
// Board slot positions, each list indexed by the item's slot index.

#include <optional>
#include <vector>

#include "shared/model/config/Point.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct ShipSlotMap {
    std::optional<std::vector<Point>> basePoints;  // the base, BaseTower and the other classes
    std::optional<std::vector<Point>> units;       // training camps
    std::optional<std::vector<Point>> towers;
    std::optional<std::vector<Point>> weaponsAndSystems;

    CX_RECORD(ShipSlotMap, basePoints, units, towers, weaponsAndSystems)
};

}  // namespace Korvane::CxShared
