#include "client/net/linking/AccountRequests.h"

#include "client/app/Logging.h"

namespace Korvane::CxClient {

namespace {

// Until the connection's senders are given: nothing can be sent, and the attempt is logged.
class UnconnectedAccountRequests final : public IAccountRequests {
public:
    void SendRecoverUser(const CxShared::RecoverUser&) override {
        Utility::Log::Error(std::string("No connection to send the account recovery on"), "AccountRequests");
    }
    void SendLinkAccount(const CxShared::LinkAccountRequestDTO&) override {
        Utility::Log::Error(std::string("No connection to send the account link on"), "AccountRequests");
    }
};

std::shared_ptr<IAccountRequests>& Current() {
    static std::shared_ptr<IAccountRequests> requests = std::make_shared<UnconnectedAccountRequests>();
    return requests;
}

}  // namespace

IAccountRequests& AccountRequests() {
    return *Current();
}

void SetAccountRequests(std::shared_ptr<IAccountRequests> requests) {
    Current() = requests ? std::move(requests) : std::make_shared<UnconnectedAccountRequests>();
}

}  // namespace Korvane::CxClient
