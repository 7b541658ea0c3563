#pragma once
// The account identity stored on the device: the user id in the stored preferences under
// "USER_ID", and the session id, a credential, only in the engine's protected store. A session id
// that an earlier version left in the preferences under "SESSION_ID" is moved to the protected
// store the first time the identity is read, and removed from the preferences. Session ids are
// never logged. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Engine {
class GameEngine;
class Preferences;
class ProtectedStore;
}  // namespace Korvane::Engine

namespace Korvane::CxClient {

class SessionIdentity {
public:
    static constexpr std::string_view kUserIdKey = "USER_ID";
    static constexpr std::string_view kLegacySessionIdKey = "SESSION_ID";
    // The session id's key in the protected store.
    static constexpr std::string_view kSessionIdKey = "SessionId";

    SessionIdentity(Engine::Preferences& prefs, Engine::ProtectedStore& store)
        : prefs_(prefs), store_(store) {}
    // The running engine's preferences and protected store.
    static SessionIdentity Current();
    static SessionIdentity Of(Engine::GameEngine& engine);

    bool HasUserId() const;
    std::string UserId() const;
    // Replaces only the user id (the session id stays) and saves the preferences.
    void SetUserId(std::string_view userId);

    // The stored session id (empty when there is none), after the one-time move.
    std::string SessionId();
    // Stores both; false when the protected store refused the session id (the user id is stored
    // either way, the session id never in the preferences).
    bool Store(std::string_view userId, std::string_view sessionId);
    // Drops the user id and the session id (the player chose a new account); the next login
    // page registers.
    void Forget();

    // Moves a session id found under "SESSION_ID" into the protected store and removes the key.
    // A value the protected store refuses stays where it is, so nothing is lost; a protected
    // value already there is newer and wins.
    void MoveLegacySessionId();

private:
    Engine::Preferences& prefs_;
    Engine::ProtectedStore& store_;
};

}  // namespace Korvane::CxClient
