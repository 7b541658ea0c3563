#pragma once

#include <memory>
#include <utility>

#include "client/app/NetworkStateData.h"
#include "client/app/PreGameConfig.h"
#include "client/app/cache/CacheBattle.h"
#include "client/app/cache/CacheObject.h"
#include "client/app/cache/CachedProfileParam.h"
#include "engine/core/Event.h"
#include "shared/model/Owner.h"
#include "shared/model/profile/LinkedAccount.h"

namespace Korvane::CxShared {
struct PlayerProfile;
struct GameParam;
struct TutorialSteps;
struct StoreConfig;
struct OffersConfig;
struct GetLeaderboardResponse;
}  // namespace Korvane::CxShared

namespace Korvane::CxClient {
class UIComponent;  // a screen of the screen stack
}

namespace Korvane::Utility::Cache {

template <class R>
using Stored = CacheObjectWithStoredValue<std::shared_ptr<R>>;
template <class R>
using InMemory = CacheObjectWithDefaultValue<std::shared_ptr<R>>;
using LinkResult = std::pair<CxShared::LinkedAccountType, bool>;

// Every object the server sent and the client state of the current match, for the life of the
// process. The entries are built together, in a fixed order, the first time any of them (or G) is
// used, with a running engine: the stored ones load from its preferences (else from the built-in
// defaults) while they are built. Main thread only.
class KCache {
public:
    static Stored<CxShared::PlayerProfile>& OurProfile();
    static Stored<CxShared::PlayerProfile>& EnemyProfile();
    static Stored<CxShared::GameParam>& GameParam();
    static Stored<PreGameConfig>& GeneralConfig();
    static Stored<CxShared::TutorialSteps>& TutorialSteps();
    static Stored<CxShared::StoreConfig>& ShopConfig();
    static Stored<CxShared::OffersConfig>& OffersConfig();
    static Stored<CxShared::GetLeaderboardResponse>& LeaderboardData();
    static InMemory<CxClient::Network::NetworkStateData>& NetworkState();
    static InMemory<CacheBattle>& Battle();
    static CacheObjectWithDefaultValue<LinkResult>& LinkAccountResult();
    static InMemory<CxClient::Tools::CachedProfileParam>& CachedProfileParam();

    // Ours for the player (owner 0), the enemy's for any other owner.
    static Stored<CxShared::PlayerProfile>& GetProfile(CxShared::Owner owner);

    // Raised by the screen stack and the badge caches; the cache itself never raises them.
    inline static Engine::Event<CxClient::UIComponent*> PanelOpened;
    inline static Engine::Event<> PanelClosed;
    inline static Engine::Event<> InGameNotificationCacheUpdated;

    // Drops every entry; the next use builds them again from the running engine. The process
    // start of a test.
    static void Rebuild();
    static bool Built();
};

// Short names of the entries the game code reads most; nothing cached of their own.
struct G {
    static const std::shared_ptr<CxShared::PlayerProfile>& playerProfile() {
        return KCache::OurProfile().Value();
    }
    static const std::shared_ptr<CxShared::GameParam>& gameParam() { return KCache::GameParam().Value(); }
    static const std::shared_ptr<CacheBattle>& battle() { return KCache::Battle().Value(); }
};

}  // namespace Korvane::Utility::Cache
