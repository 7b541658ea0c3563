#pragma once
// The session as the connection object sees it in the running client: the network settings of
// the loaded SOClientConfig asset and whether the login page exists (which chooses the ping's
// time-out and what a time-out does).

#include "client/net/NetServices.h"

namespace Korvane::CxClient {

class SOClientConfig;

class ClientNetSession final : public INetSession {
public:
    // The settings asset stays loaded for the life of the connection.
    explicit ClientNetSession(const SOClientConfig& config) : config_(config) {}

    NetClientSettings ClientConfig() const override;
    bool LoginPageExists() const override;

private:
    const SOClientConfig& config_;
};

}  // namespace Korvane::CxClient
