#pragma once

#include <string>

#include "shared/model/profile/LinkedAccount.h"

namespace Korvane::CxClient {

// One way of signing the player in to an outside account and telling the server to link it.
class ISignInImplementation {
public:
    virtual ~ISignInImplementation() = default;
    virtual void SignIn() = 0;
    // The signed-in account as the server links it. Holds credentials: never logged.
    virtual CxShared::LinkedAccount GetData() = 0;
    // Sends GetData() with this device's id on the LinkAccount route and marks a request in
    // flight. The client handles no answer on that route: the link shows once a player record
    // that holds it arrives.
    virtual void SendDataToServer();

protected:
    // The device's unique identifier; default: the running engine's install id.
    virtual std::string DeviceId();
};

}  // namespace Korvane::CxClient
