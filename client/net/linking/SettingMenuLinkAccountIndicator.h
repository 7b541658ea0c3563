#pragma once

#include <memory>
#include <string>

#include "client/net/linking/GoogleSignInClient.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "shared/model/profile/LinkedAccount.h"

namespace Korvane::CxClient {
class ISignInImplementation;
}

namespace Korvane::CxClient::General {

// One row of the settings screen per account type: a connect button while the account is not
// linked, a connected mark once it is, and loading and error marks for a sign-in attempt.
class SettingMenuLinkAccountIndicator : public Engine::Component {
public:
    CxShared::LinkedAccountType type = CxShared::LinkedAccountType::Google;
    Engine::Ref<Engine::GameObject> connectBtn;
    Engine::Ref<Engine::GameObject> connectedIndicator;
    Engine::Ref<Engine::GameObject> errorIndicator;
    Engine::Ref<Engine::GameObject> loadingIndicator;

    // What new Google sign-ins are made with (a build setting and the platform's client).
    void SetGoogleSignIn(std::shared_ptr<IGoogleSignInClient> client, std::string webClientId) {
        googleClient_ = std::move(client);
        googleWebClientId_ = std::move(webClientId);
    }

    // Bound to the connect button: shows loading and starts a sign-in with a new component.
    void SignIn();
    void SetLoading(bool on) { Show(loadingIndicator, on); }
    void SetError(bool on) { Show(errorIndicator, on); }
    // Adds the sign-in component for the row's type to the row's object. Throws
    // std::invalid_argument for a type that has none (after showing the error mark).
    ISignInImplementation& GetImplementationBaby();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Show(const Engine::Ref<Engine::GameObject>& object, bool on);
    void LinkResultChanged();

    std::shared_ptr<IGoogleSignInClient> googleClient_;
    std::string googleWebClientId_;
    Engine::SubscriptionId linkResultListener_ = 0;
};

}  // namespace Korvane::CxClient::General
