#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::LoginScene {

// The account-recovery panel of the login scene: the player types the hid of an account that
// this device lost, sees it previewed in monospace, and asks the server to move the account here.
// Input stays locked from the request until the network state returns to NoRequest (the server's
// ReplaceId or UserNotFound answer).
class LoginPageHidRecovery : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> lockObject;  // blocks input while the request is in flight

    // The input field's change listener.
    void InputChanged(const std::string& text);
    const std::string& InputText() const { return inputText_; }
    const std::string& PreviewText() const { return previewText_; }

    // Bound to the send button.
    void SendRecoverRequest();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void NetworkStateChanged();
    void StopListening();

    std::string inputText_;
    std::string previewText_;
    Engine::SubscriptionId networkListener_ = 0;
};

}  // namespace Korvane::CxClient::LoginScene
