/*
 * Sends the mission-state poll as a request without content and gives the caller no result to
 * check.
 */
#include "client/factory/harbor/HarborLinks.h"

#include "client/net/NetReqHandler.h"
#include "shared/net/records/HarborRecords.h"

namespace Korvane::CxClient {

void NetHarborLinks::SendMissionStatesRequest() {
    NetReqHandler::sendRequestToServer(CxShared::HarborUpdateMissionStatesRequest{},
                                       CxShared::ServerRoutes::HarborUpdateMissionStates);
}

}  // namespace Korvane::CxClient
