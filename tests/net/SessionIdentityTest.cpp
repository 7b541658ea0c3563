/*
 * Checks where SessionIdentity keeps the two halves of a login: the user id in the preferences,
 * the session id in the protected store. The tests also follow a session id left in the
 * preferences under the old key, which reading moves to the store, and what happens when the store
 * refuses it. Results are checked in the preferences and the stores themselves as well as through
 * the identity.
 */
#include "client/net/login/SessionIdentity.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"

namespace Korvane::CxClient {
namespace {

// A protected store that refuses every write (a locked key store, a full disk).
class RefusingStore final : public Engine::ProtectedStore {
public:
    std::optional<std::string> Get(std::string_view) override { return std::nullopt; }
    bool Set(std::string_view, std::string_view) override { return false; }
    bool Delete(std::string_view) override { return false; }
};

class SessionIdentityTest : public ::testing::Test {
protected:
    Engine::HeadlessRunner runner_;
    Engine::Preferences& prefs_ = runner_.Engine().Prefs();
    Engine::MemoryProtectedStore store_;
};

TEST_F(SessionIdentityTest, TheSessionIdIsKeptOnlyInTheProtectedStore) {
    SessionIdentity identity(prefs_, store_);
    EXPECT_FALSE(identity.HasUserId());
    EXPECT_TRUE(identity.Store("u-1", "secret"));
    EXPECT_EQ(identity.UserId(), "u-1");
    EXPECT_EQ(identity.SessionId(), "secret");
    EXPECT_EQ(store_.Get(SessionIdentity::kSessionIdKey), "secret");
    EXPECT_FALSE(prefs_.HasKey("SESSION_ID"));
    // Looks at what the backend has saved, past the Preferences object. The cast holds only while
    // the headless engine runs on the memory backend.
    const auto& saved = static_cast<Engine::MemoryPreferenceBackend&>(prefs_.Backend()).Saved();
    EXPECT_EQ(std::get<std::string>(saved.at("USER_ID")), "u-1");
    // Goes through all saved values, so the session id would be found under a different key too.
    for (const auto& [key, value] : saved) {
        const auto* text = std::get_if<std::string>(&value);
        EXPECT_TRUE(text == nullptr || text->find("secret") == std::string::npos) << key;
    }
}

TEST_F(SessionIdentityTest, ReplacingTheUserIdKeepsTheSessionId) {
    SessionIdentity identity(prefs_, store_);
    identity.Store("u-1", "secret");
    identity.SetUserId("u-2");
    EXPECT_EQ(identity.UserId(), "u-2");
    EXPECT_EQ(identity.SessionId(), "secret");
}

TEST_F(SessionIdentityTest, ALegacySessionIdMovesOnceAndANewerProtectedOneWins) {
    prefs_.SetString("SESSION_ID", "legacy");
    SessionIdentity identity(prefs_, store_);
    EXPECT_EQ(identity.SessionId(), "legacy");
    EXPECT_FALSE(prefs_.HasKey("SESSION_ID"));
    EXPECT_EQ(static_cast<Engine::MemoryPreferenceBackend&>(prefs_.Backend()).Saved().count("SESSION_ID"),
              0u);

    // Now both places hold an id. The identity already exists, so it is the read below that picks
    // the protected one and drops the old key.
    prefs_.SetString("SESSION_ID", "older");
    store_.Set(SessionIdentity::kSessionIdKey, "newer");
    EXPECT_EQ(identity.SessionId(), "newer");
    EXPECT_FALSE(prefs_.HasKey("SESSION_ID"));
}

TEST_F(SessionIdentityTest, AStoreThatRefusesLosesNothingAndNeverFallsBackToThePreferences) {
    RefusingStore refusing;
    prefs_.SetString("SESSION_ID", "legacy");
    SessionIdentity identity(prefs_, refusing);
    // The old id is not handed out while it cannot be moved.
    EXPECT_EQ(identity.SessionId(), "");
    EXPECT_EQ(prefs_.GetString("SESSION_ID"), "legacy");  // not moved, so not lost
    // The call reports failure, yet the user id is saved: the two halves are written
    // independently.
    EXPECT_FALSE(identity.Store("u-1", "fresh"));
    EXPECT_EQ(identity.UserId(), "u-1");
    EXPECT_NE(prefs_.GetString("SESSION_ID"), "fresh");
}

}  // namespace
}  // namespace Korvane::CxClient
