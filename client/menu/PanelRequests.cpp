/*
 * Sends the panels' requests through one replaceable object: PanelRequests hands out the current
 * one, and SetPanelRequests swaps it for all later callers.
 */
#include "client/menu/PanelRequests.h"

#include "client/net/NetReqHandler.h"

namespace Korvane::CxClient {
namespace {

using CxShared::ServerRoutes;

class NetPanelRequests final : public IPanelRequests {
public:
    void SendGetLeaderboard() override {
        NetReqHandler::sendRequestToServer(CxShared::GetLeaderboardRequest{}, ServerRoutes::GetLeaderBoard,
                                           true);
    }
    void SendGetActiveTournamentLeaderboard() override {
        NetReqHandler::sendRequestToServer(CxShared::GetLeaderboardRequest{},
                                           ServerRoutes::GetActiveTournamentLeaderboard, true);
    }
    void SendGetOtherPlayerProfile(const CxShared::GetOtherPlayerProfileRequest& request) override {
        NetReqHandler::sendRequestToServer(request, ServerRoutes::GetOtherPlayersProfile, true);
    }
    void SendRename(const CxShared::RenameUsername& request) override {
        NetReqHandler::sendRenameRequestToServer(request);
    }
};

// A function-local static is built on first use, so the default senders exist however early a
// caller asks.
std::shared_ptr<IPanelRequests>& Current() {
    static std::shared_ptr<IPanelRequests> current = std::make_shared<NetPanelRequests>();
    return current;
}

}  // namespace

// The reference is good only until the next SetPanelRequests, which may release the object behind
// it; ask again for each request instead of storing it.
IPanelRequests& PanelRequests() {
    return *Current();
}

void SetPanelRequests(std::shared_ptr<IPanelRequests> requests) {
    Current() = requests ? std::move(requests) : std::make_shared<NetPanelRequests>();
}

}  // namespace Korvane::CxClient
