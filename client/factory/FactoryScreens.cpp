/*
 * Passes three server replies on to static functions of the harbor, report and market screens. It
 * keeps no state and looks for no screen itself; finding the live one, or dropping the reply, is
 * left to those classes.
 */
#include "client/factory/FactoryScreens.h"

#include "client/factory/harbor/FactoryHarbor.h"
#include "client/factory/harbor/FactoryHarborReportPanel.h"
#include "client/factory/market/FactoryMarket.h"

namespace Korvane::CxClient {

void FactoryScreens::UpdateAllMissionsRecieved(
    const std::vector<std::optional<CxShared::HarborShipMission>>& missions) {
    FactoryHarbor::UpdateAllMissionsRecieved(missions);
}

void FactoryScreens::HarborReportAddLine(const CxShared::HarborEventResponse& response) {
    FactoryHarborReportPanel::AddLine(response);
}

void FactoryScreens::MarketOnConfigRecieved(const CxShared::BourseConfigDTO& config) {
    FactoryMarketSelectionPanel::OnConfigRecieved(config);
}

}  // namespace Korvane::CxClient
