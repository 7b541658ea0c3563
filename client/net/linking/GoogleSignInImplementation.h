#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/net/linking/GoogleSignInClient.h"
#include "client/net/linking/ISignInImplementation.h"
#include "engine/async/Routine.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {

// Signs in with a Google account through the platform's sign-in client and, when that succeeded,
// asks the server to link it. Each attempt is a component of its own on the settings row.
class GoogleSignInImplementation : public Engine::Component, public ISignInImplementation {
public:
    static constexpr const char* kSection = "GoogleSignIn";

    // The sign-in client (default: none on this platform) and the server project's web client id.
    void SetClient(std::shared_ptr<IGoogleSignInClient> client) { client_ = std::move(client); }
    void SetWebClientId(std::string id) { configuration_.WebClientId = std::move(id); }
    const GoogleSignInConfiguration& Configuration() const { return configuration_; }

    void SignIn() override;
    CxShared::LinkedAccount GetData() override;

    // The signed-in account, once a sign-in succeeded.
    const std::optional<GoogleSignInUser>& User() const { return _user; }

protected:
    void OnDestroy() override { *alive_ = false; }
    std::string DeviceId() override;

private:
    void Completed(const GoogleSignInResult& result);
    Engine::Routine Finish(bool signedIn);

    std::shared_ptr<IGoogleSignInClient> client_ = std::make_shared<NullGoogleSignInClient>();
    GoogleSignInConfiguration configuration_;
    std::optional<GoogleSignInUser> _user;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Bazaar has no sign-in client: signing in does nothing and links nothing.
class BazaarSignInImplementation : public Engine::Component, public ISignInImplementation {
public:
    void SignIn() override {}
    CxShared::LinkedAccount GetData() override {
        CxShared::LinkedAccount none;
        none.type = CxShared::LinkedAccountType::None;
        return none;
    }
};

}  // namespace Korvane::CxClient
