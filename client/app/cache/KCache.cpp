/*
 * Holds the client's cache entries in one lazily built block and gives stored entries their access
 * to preferences and built-in texts. An accessor goes through All(), which builds the whole block
 * on first use; each stored entry reads its starting value through the Detail functions during
 * that build, and later changes go back out through StorePreference.
 */
#include "client/app/cache/KCache.h"

#include "engine/assets/TextResources.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/Preferences.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/net/records/ProfileRecords.h"

namespace Korvane::Utility::Cache {

namespace Detail {

std::string StoredJson(const CxShared::PlayerProfile& profile) {
    // Looks for credentials first, so that a profile without them is written directly and the full
    // copy is made only when there is something to strip.
    bool holdsSecrets = false;
    if (profile.linkedAccounts) {
        for (const auto& account : *profile.linkedAccounts)
            holdsSecrets = holdsSecrets || account.token || account.authCode || account.idToken;
    }
    if (!holdsSecrets)
        return CxShared::Serialization::Serializer::ToJson(profile);
    // The fields are cleared on a copy, as the caller's profile is the cached one still in use.
    // The list can be dereferenced untested: holdsSecrets is true only if linkedAccounts was set.
    CxShared::PlayerProfile kept = profile;
    for (auto& account : *kept.linkedAccounts) {
        account.token.reset();
        account.authCode.reset();
        account.idToken.reset();
    }
    return CxShared::Serialization::Serializer::ToJson(kept);
}

namespace {
// A load has no value to fall back on without an engine, so it throws, and the exception leaves
// through the accessor that started the build.
Engine::GameEngine& RunningEngine() {
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    if (!engine)
        throw std::logic_error("The client cache is used while no engine is running");
    return *engine;
}
}  // namespace

void StorePreference(std::string_view key, std::string_view value) {
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    if (!engine) {  // a change after the engine is gone: nowhere to keep it
        Log::Error(std::string(key) + " is not stored: no engine is running", "CacheObject");
        return;
    }
    engine->Prefs().SetString(key, value);
    engine->Prefs().Save();
}

bool HasPreference(std::string_view key) {
    return RunningEngine().Prefs().HasKey(key);
}

std::string ReadPreference(std::string_view key) {
    return RunningEngine().Prefs().GetString(key);
}

std::optional<std::string> LoadTextResource(std::string_view path) {
    return RunningEngine().Resources().Load(path);
}

}  // namespace Detail

namespace {

// Built in this order; a stored entry loads while it is built.
struct Entries {
    // The name is part of the stored data's address: this entry lives under
    // "[CachedValue]OurProfile" and defaults to "CacheDefaultValues/OurProfile". A renamed entry
    // no longer finds what was saved under the old name.
    Stored<CxShared::PlayerProfile> ourProfile{"OurProfile"};
    Stored<CxShared::PlayerProfile> enemyProfile{"EnemyProfile"};
    Stored<CxShared::GameParam> gameParam{"GameParam"};
    Stored<PreGameConfig> generalConfig{"GeneralConfig"};
    Stored<CxShared::TutorialSteps> tutorialSteps{"TutorialSteps"};
    Stored<CxShared::StoreConfig> shopConfig{"ShopConfig"};
    Stored<CxShared::OffersConfig> offersConfig{"OffersConfig"};
    Stored<CxShared::GetLeaderboardResponse> leaderboardData{"LeaderboardData"};
    // The in-memory entries start with a real object instead of null and are not written to
    // preferences, so a rebuild resets them.
    InMemory<CxClient::Network::NetworkStateData> networkState{
        std::make_shared<CxClient::Network::NetworkStateData>(CxClient::Network::NetworkState::NoRequest,
                                                              "KCache")};
    InMemory<CacheBattle> battle{std::make_shared<CacheBattle>()};
    CacheObjectWithDefaultValue<LinkResult> linkAccountResult{
        LinkResult{CxShared::LinkedAccountType::None, false}};
    InMemory<CxClient::Tools::CachedProfileParam> cachedProfileParam{
        std::make_shared<CxClient::Tools::CachedProfileParam>()};
};

std::unique_ptr<Entries>& Slot() {
    static std::unique_ptr<Entries> entries;
    return entries;
}

Entries& All() {
    auto& slot = Slot();
    // The slot is filled only after the whole block is built. If an entry throws, it stays empty
    // and the next use tries again; an entry that called a KCache accessor while being built would
    // start a second build.
    if (!slot)
        slot = std::make_unique<Entries>();
    return *slot;
}

}  // namespace

Stored<CxShared::PlayerProfile>& KCache::OurProfile() {
    return All().ourProfile;
}
Stored<CxShared::PlayerProfile>& KCache::EnemyProfile() {
    return All().enemyProfile;
}
Stored<CxShared::GameParam>& KCache::GameParam() {
    return All().gameParam;
}
Stored<PreGameConfig>& KCache::GeneralConfig() {
    return All().generalConfig;
}
Stored<CxShared::TutorialSteps>& KCache::TutorialSteps() {
    return All().tutorialSteps;
}
Stored<CxShared::StoreConfig>& KCache::ShopConfig() {
    return All().shopConfig;
}
Stored<CxShared::OffersConfig>& KCache::OffersConfig() {
    return All().offersConfig;
}
Stored<CxShared::GetLeaderboardResponse>& KCache::LeaderboardData() {
    return All().leaderboardData;
}
InMemory<CxClient::Network::NetworkStateData>& KCache::NetworkState() {
    return All().networkState;
}
InMemory<CacheBattle>& KCache::Battle() {
    return All().battle;
}
CacheObjectWithDefaultValue<LinkResult>& KCache::LinkAccountResult() {
    return All().linkAccountResult;
}
InMemory<CxClient::Tools::CachedProfileParam>& KCache::CachedProfileParam() {
    return All().cachedProfileParam;
}

Stored<CxShared::PlayerProfile>& KCache::GetProfile(CxShared::Owner owner) {
    return owner == CxShared::Owner::ours ? OurProfile() : EnemyProfile();
}

void KCache::Rebuild() {
    // References to entries obtained earlier dangle after this, and OnChanged subscriptions are
    // gone with them, so users must fetch and subscribe again. Records held by shared_ptr stay
    // valid for their holders.
    Slot().reset();
}
bool KCache::Built() {
    return Slot() != nullptr;
}

}  // namespace Korvane::Utility::Cache
