#pragma once
// The factory state of the player record: harbor ships, craft and market lines, blueprints.

#include <optional>
#include <vector>

#include "shared/model/factory/HarborShipMission.h"
#include "shared/model/factory/Part.h"
#include "shared/model/factory/PartCraftProcess.h"
#include "shared/random/Random.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct FactoryStatus {
    std::optional<std::vector<HarborShipMission>> harborMissions;  // one per slot, in slot order
    std::optional<std::vector<PartCraftProcess>> craftProcesses;
    std::optional<std::vector<PartCraftProcess>> marketProcesses;
    std::optional<std::vector<Part>> partBluePrints;

    // Replaces all four lists with the starting state of a new player. The mission ids of
    // slots 1 to 10 are drawn in slot order from the shared unseeded generator, or from
    // `random` when one is given.
    void Init();
    void Init(Random& random);

    CX_RECORD(FactoryStatus, harborMissions, craftProcesses, marketProcesses, partBluePrints)
};

}  // namespace Korvane::CxShared
