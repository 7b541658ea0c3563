#include "client/factory/FactoryScreens.h"

#include "client/factory/harbor/FactoryHarbor.h"

namespace Korvane::CxClient {

void FactoryScreens::UpdateAllMissionsRecieved(const std::vector<std::optional<CxShared::HarborShipMission>>& missions) {
    FactoryHarbor::UpdateAllMissionsRecieved(missions);
}

}  // namespace Korvane::CxClient
