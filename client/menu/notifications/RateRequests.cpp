/*
 * Hands the rating prompt's comment to the general request sender, through one shared instance
 * without state that is created on first use.
 */
#include "client/menu/notifications/RateRequests.h"

#include "client/net/NetReqHandler.h"
#include "shared/net/ServerRoutes.h"

namespace Korvane::CxClient::UI {

void NetRateRequests::SendRateAndComment(const CxShared::RateAndComment& request) {
    NetReqHandler::sendRequestToServer(request, CxShared::ServerRoutes::RateAndComment, true);
}

NetRateRequests& NetRateRequests::Shared() {
    static NetRateRequests shared;
    return shared;
}

}  // namespace Korvane::CxClient::UI
