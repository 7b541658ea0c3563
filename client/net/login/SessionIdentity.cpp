/*
 * Keeps the user id in the preferences and the session id in the protected store, and brings an
 * old session id over from the first to the second. SessionId and Store run that move before their
 * own work, so they act on the protected value. The object holds only references and must not
 * outlive the engine that owns both stores.
 */
#include "client/net/login/SessionIdentity.h"

#include <stdexcept>

#include "client/app/Logging.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"

namespace Korvane::CxClient {

using Utility::Log;

namespace {
constexpr std::string_view kSection = "LoginPage";
}

SessionIdentity SessionIdentity::Of(Engine::GameEngine& engine) {
    return SessionIdentity(engine.Prefs(), engine.SecureStore());
}

SessionIdentity SessionIdentity::Current() {
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    if (engine == nullptr)
        throw std::logic_error("The stored identity needs a running engine");
    return Of(*engine);
}

bool SessionIdentity::HasUserId() const {
    return prefs_.HasKey(kUserIdKey);
}

std::string SessionIdentity::UserId() const {
    return prefs_.GetString(kUserIdKey);
}

void SessionIdentity::SetUserId(std::string_view userId) {
    prefs_.SetString(kUserIdKey, userId);
    prefs_.Save();
}

std::string SessionIdentity::SessionId() {
    MoveLegacySessionId();
    return store_.Get(kSessionIdKey).value_or(std::string());
}

bool SessionIdentity::Store(std::string_view userId, std::string_view sessionId) {
    // If this move is refused but the Set below succeeds, the next move finds a protected value
    // and merely deletes the old key.
    MoveLegacySessionId();
    prefs_.SetString(kUserIdKey, userId);
    prefs_.Save();
    if (store_.Set(kSessionIdKey, sessionId))
        return true;
    Log::Error("The session id could not be stored in the protected store", kSection);
    return false;
}

void SessionIdentity::Forget() {
    prefs_.DeleteKey(kUserIdKey);
    // The old key has to go too, or the next SessionId() would move the forgotten session id back
    // into the protected store.
    prefs_.DeleteKey(kLegacySessionIdKey);
    prefs_.Save();
    if (store_.Has(kSessionIdKey) && !store_.Delete(kSessionIdKey))
        Log::Error("The session id could not be removed from the protected store", kSection);
}

void SessionIdentity::MoveLegacySessionId() {
    if (!prefs_.HasKey(kLegacySessionIdKey))
        return;
    const std::string legacy = prefs_.GetString(kLegacySessionIdKey);
    // Set runs only for a non-empty old value with no protected one present. Only its refusal
    // keeps the old key; in the other cases the key is deleted below.
    if (!store_.Has(kSessionIdKey) && !legacy.empty() && !store_.Set(kSessionIdKey, legacy)) {
        Log::Error("The stored session id could not be moved to the protected store", kSection);
        return;
    }
    prefs_.DeleteKey(kLegacySessionIdKey);
    prefs_.Save();
}

}  // namespace Korvane::CxClient
