/*
 * Keeps one replaceable sender of account requests for the whole process, created on first use and
 * forwarding to NetReqHandler unless replaced.
 */
#include "client/net/linking/AccountRequests.h"

#include "client/net/NetReqHandler.h"

namespace Korvane::CxClient {

namespace {

// Through the connection's request senders.
class NetAccountRequests final : public IAccountRequests {
public:
    void SendRecoverUser(const CxShared::RecoverUser& request) override {
        NetReqHandler::SendRecoverUserRequestToServer(request);
    }
    void SendLinkAccount(const CxShared::LinkAccountRequestDTO& request) override {
        NetReqHandler::sendRequestToServer(request, CxShared::ServerRoutes::LinkAccount);
    }
};

std::shared_ptr<IAccountRequests>& Current() {
    static std::shared_ptr<IAccountRequests> requests = std::make_shared<NetAccountRequests>();
    return requests;
}

}  // namespace

IAccountRequests& AccountRequests() {
    return *Current();
}

void SetAccountRequests(std::shared_ptr<IAccountRequests> requests) {
    // Null restores the default, so AccountRequests can dereference without a check. Fetch the
    // reference again after a swap, since the previous sender may be destroyed here.
    Current() = requests ? std::move(requests) : std::make_shared<NetAccountRequests>();
}

}  // namespace Korvane::CxClient
