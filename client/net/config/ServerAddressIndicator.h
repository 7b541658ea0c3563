#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient {
class SOClientConfig;
}

namespace Korvane::CxClient::Network {

// A marker of the server address in the login scene: it hides its own object when the scene
// starts and does nothing else.
class ServerAddressIndicator : public Engine::Component {
public:
    SOClientConfig* clientConfig = nullptr;

protected:
    void Start() override { GetGameObject().SetActive(false); }
};

}  // namespace Korvane::CxClient::Network
