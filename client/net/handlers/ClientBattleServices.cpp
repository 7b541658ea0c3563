/*
 * Passes what the battle model reports on to the data cache, the scene switcher and analytics. No
 * battle data is held here: a call looks up the cached record, the battle state or the singleton
 * afresh, so a replaced one is picked up at once. Where the cached battle record or the analytics
 * object is absent, the report is dropped silently.
 */
#include "client/net/handlers/ClientBattleServices.h"

#include <memory>

#include "battle/BattleState.h"
#include "client/app/Logging.h"
#include "client/app/analytics/IAnalyticEvent.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/cache/KCache.h"
#include "client/app/scenes/SOSceneTransition.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

void ClientBattleCache::SetMatchFound(bool found) {
    if (const auto& battle = KCache::Battle().Value())
        battle->MatchFound = found;
}

void ClientBattleCache::SetLastGameMode(CxShared::GameMode mode) {
    if (const auto& battle = KCache::Battle().Value())
        battle->LastGameMode = mode;
}

// Reads as 0 when no battle record is cached, so a caller cannot tell that case from a stored 0.
double ClientBattleCache::MatchMakeStartTime() const {
    const auto& battle = KCache::Battle().Value();
    return battle ? battle->MatchMakeStartTime : 0;
}

void ClientBattleCache::SetShipHealthPhase(Owner owner, int phase) {
    if (const auto& battle = KCache::Battle().Value())
        battle->GetShipHealthPhase(owner).SetValue(phase);
}

// Needs a current battle state, since it is fetched without a null check. The cache gets new
// profile objects, not pointers into the state, so they outlive the battle.
void ClientBattleCache::ProfilesCached() {
    const BattleState& state = BattleState::Current();
    KCache::EnemyProfile().SetValue(std::make_shared<CxShared::PlayerProfile>(state.enemyProfile));
    KCache::OurProfile().SetValue(std::make_shared<CxShared::PlayerProfile>(state.ownProfile));
}

void ClientBattleHost::SwitchToBattleScene() {
    SOSceneTransition* transition = SOSceneTransition::Instance();
    if (transition == nullptr) {
        Utility::Log::Error("No scene switcher to enter the battle scene", "NetCtrlBattle");
        return;
    }
    transition->SwitchScene(SceneName::BattleScene, false, true);
}

void ClientBattleHost::MatchmakeBotVsMan(CxShared::GameMode mode) {
    IAnalyticEvent::MatchmakeBotVsManEvent e;
    e.PVEorPVP = mode;
    if (SOAnalyticCollection* analytics = SOAnalyticCollection::Instance())
        analytics->SendEvent(e);
}

void ClientBattleHost::MatchmakeTime(double milliseconds) {
    IAnalyticEvent::MatchmakeTimeEvent e;
    e.MatchmakeTime = milliseconds;
    if (SOAnalyticCollection* analytics = SOAnalyticCollection::Instance())
        analytics->SendEvent(e);
}

// No battle state counts as not connected.
bool ClientBattleConnectionFlag::InBattleAndConnected() const {
    const BattleState* state = BattleState::TryCurrent();
    return state != nullptr && state->events.inBattleAndConnected;
}

void ClientBattleConnectionFlag::ClearInBattleAndConnected() {
    if (BattleState* state = BattleState::TryCurrent())
        state->events.inBattleAndConnected = false;
}

// The two objects are function statics because the result carries plain pointers to them; repeated
// calls hand out the same pair.
BattleServices ClientBattleServices() {
    static ClientBattleCache cache;
    static ClientBattleHost host;
    BattleServices services;
    services.cache = &cache;
    services.host = &host;
    return services;
}

}  // namespace Korvane::CxClient
