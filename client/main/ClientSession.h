#pragma once
// The connection's view of the running client: the network settings from the loaded settings
// asset, and whether the login scene is the one shown.

#include "client/net/NetServices.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::Main {

class ClientSession final : public INetSession {
public:
    explicit ClientSession(Engine::GameEngine& engine) : engine_(engine) {}

    // The asset's settings; the defaults of NetClientSettings when the asset cannot be loaded.
    NetClientSettings ClientConfig() const override;
    bool LoginPageExists() const override;

private:
    Engine::GameEngine& engine_;
};

}  // namespace Korvane::CxClient::Main
