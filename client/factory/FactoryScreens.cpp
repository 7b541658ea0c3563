#include "client/factory/FactoryScreens.h"

#include <optional>

#include "client/factory/harbor/FactoryHarbor.h"

namespace Korvane::CxClient {

void FactoryScreens::UpdateAllMissionsRecieved(const std::vector<CxShared::HarborShipMission>& missions) {
    std::vector<std::optional<CxShared::HarborShipMission>> entries(missions.begin(), missions.end());
    FactoryHarbor::UpdateAllMissionsRecieved(entries);
}

}  // namespace Korvane::CxClient
