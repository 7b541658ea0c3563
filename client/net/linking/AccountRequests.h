#pragma once
// The two requests of account recovery and account linking, as the login scene and the settings
// rows send them. By default they go out through the connection's request senders (NetReqHandler);
// tests give their own.

#include <memory>

#include "shared/net/records/LoginRecords.h"

namespace Korvane::CxClient {

class IAccountRequests {
public:
    virtual ~IAccountRequests() = default;
    // On RecoverHid (27).
    virtual void SendRecoverUser(const CxShared::RecoverUser& request) = 0;
    // On LinkAccount (24). The body carries sign-in tokens: never logged in the clear.
    virtual void SendLinkAccount(const CxShared::LinkAccountRequestDTO& request) = 0;
};

// The requests every screen uses unless given others.
IAccountRequests& AccountRequests();
void SetAccountRequests(std::shared_ptr<IAccountRequests> requests);

}  // namespace Korvane::CxClient
