/*
 * Runs one sign-in attempt from the client's call to the published result. SignIn passes a
 * callback to the client, Completed records the account and the outcome, and Finish sends the link
 * request on success before publishing to the cache. Failure and cancellation go through Finish
 * too, so listeners get a result in those cases as well.
 */
#include "client/net/linking/GoogleSignInImplementation.h"

#include "client/app/Logging.h"
#include "client/app/NetworkStateData.h"
#include "client/app/cache/KCache.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient {

using Utility::Log;
using Utility::Cache::KCache;

void GoogleSignInImplementation::SignIn() {
    Log::Print(std::string("Signing in request...."), kSection);
    // The answer may come after this component is gone. The flag covers a destroyed component
    // whose memory remains, the failed lock one already freed; in both cases `this` is left
    // untouched.
    std::weak_ptr<bool> alive = alive_;
    client_->SignIn(configuration_, [this, alive](const GoogleSignInResult& result) {
        if (auto live = alive.lock(); live && *live)
            Completed(result);
    });
}

void GoogleSignInImplementation::Completed(const GoogleSignInResult& result) {
    bool signedIn = false;
    switch (result.Result) {
        case GoogleSignInResult::Outcome::Failed:
            if (result.InnerError && result.InnerError->IsSignInError) {
                Log::Print("Got Error: " + result.InnerError->StatusName + " " + result.InnerError->Message,
                           kSection);
            } else if (result.InnerError) {
                // An inner error of another kind still ends the attempt, so the row leaves its
                // loading state.
                Log::Print("Got Unexpected Exception?!?" + result.InnerError->Message, kSection);
            } else {
                Log::Print("Got Unexpected Exception?!?" + result.FailureText, kSection);
            }
            break;
        case GoogleSignInResult::Outcome::Canceled:
            Log::Print(std::string("Canceled"), kSection);
            break;
        case GoogleSignInResult::Outcome::Succeeded:
            _user = result.User;
            // A success without an account counts as not signed in: nothing is sent and false is
            // published.
            signedIn = _user.has_value();
            break;
    }
    StartRoutine(Finish(signedIn));
}

Engine::Routine GoogleSignInImplementation::Finish(bool signedIn) {
    co_await Engine::EndOfFrame{};
    co_await Engine::WaitForSeconds{1.0f};
    if (signedIn)
        SendDataToServer();
    // Here signedIn tells how the sign-in went, not what the server answered. The request state
    // returns to NoRequest only after this result is set.
    KCache::LinkAccountResult().SetValue({CxShared::LinkedAccountType::Google, signedIn});
    KCache::NetworkState().SetValue(std::make_shared<Network::NetworkStateData>(
        Network::NetworkState::NoRequest, GetGameObject().Name() + " : SignIn"));
}

std::string GoogleSignInImplementation::DeviceId() {
    return GetEngine().Device().InstallId();
}

CxShared::LinkedAccount GoogleSignInImplementation::GetData() {
    CxShared::LinkedAccount account;
    account.type = CxShared::LinkedAccountType::Google;
    // Before a successful sign-in the record carries just the Google type, with the other fields
    // left at their defaults.
    if (_user) {
        account.token = _user->UserId;
        account.email = _user->Email;
        account.idToken = _user->IdToken;
        account.authCode = _user->AuthCode;
    }
    return account;
}

}  // namespace Korvane::CxClient
