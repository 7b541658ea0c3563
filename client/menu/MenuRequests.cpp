/*
 * Passes the menu's requests to NetReqHandler with their routes; the last argument is the time-out
 * flag.
 */
#include "client/menu/MenuRequests.h"

#include "client/net/NetReqHandler.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient {

using CxShared::ServerRoutes;

void NetMenuRequests::SendStartBattle(const CxShared::StartBattleRequest& request) {
    NetReqHandler::sendRequestToServer(request, ServerRoutes::StartBattle, false);
}

void NetMenuRequests::SendDontStartBattle() {
    NetReqHandler::sendRequestToServer(CxShared::DontStartBattleRequest{}, ServerRoutes::DontStartBattle,
                                       true);
}

void NetMenuRequests::SendUnconsumedRewards() {
    NetReqHandler::sendRequestToServer(CxShared::EmptyRequest{}, ServerRoutes::UnconsumedRewards, true);
}

NetMenuRequests& NetMenuRequests::Shared() {
    // Built on the first call and kept until the program exits, so a Menu may hold its address
    // across scene changes.
    static NetMenuRequests requests;
    return requests;
}

}  // namespace Korvane::CxClient
