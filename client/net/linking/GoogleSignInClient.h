#pragma once
// The Google account sign-in client that account linking signs in with. This platform has none:
// NullGoogleSignInClient stands in and reports every sign-in as failed.

#include <functional>
#include <optional>
#include <string>

namespace Korvane::CxClient {

struct GoogleSignInConfiguration {
    bool RequestIdToken = true;
    bool RequestAuthCode = true;
    bool RequestEmail = true;
    bool UseGameSignIn = false;
    std::string WebClientId;  // the server project's web client id, a setting of the build
};

// The signed-in account. Its tokens are credentials: never logged.
struct GoogleSignInUser {
    std::string UserId;
    std::string Email;
    std::string IdToken;
    std::string AuthCode;
};

// The first inner error of a failed sign-in.
struct GoogleSignInInnerError {
    bool IsSignInError = false;  // a sign-in error with a status code; anything else otherwise
    std::string StatusName;      // the status code's name, for a sign-in error
    std::string Message;
};

struct GoogleSignInResult {
    enum class Outcome { Succeeded, Failed, Canceled };
    Outcome Result = Outcome::Failed;
    std::optional<GoogleSignInUser> User;              // when Succeeded
    std::optional<GoogleSignInInnerError> InnerError;  // when Failed, if the failure has one
    std::string FailureText;                           // when Failed: the failure's own text
};

class IGoogleSignInClient {
public:
    virtual ~IGoogleSignInClient() = default;
    // Starts a sign-in; `onCompleted` runs once, on the main thread.
    virtual void SignIn(const GoogleSignInConfiguration& configuration,
                        std::function<void(const GoogleSignInResult&)> onCompleted) = 0;
};

class NullGoogleSignInClient final : public IGoogleSignInClient {
public:
    void SignIn(const GoogleSignInConfiguration&,
                std::function<void(const GoogleSignInResult&)> onCompleted) override {
        GoogleSignInResult failed;
        failed.FailureText = "Google sign-in is not available on this platform";
        onCompleted(failed);
    }
};

}  // namespace Korvane::CxClient
