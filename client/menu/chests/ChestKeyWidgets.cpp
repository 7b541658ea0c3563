/*
 * Shows the player's keys from the cached profile. The bar and the count redraw through
 * ProfileFollower when the profile changes, while the timer recomputes its text in every Update
 * and requests a new profile once its time has run out.
 */
#include "client/menu/chests/ChestKeyWidgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "client/net/NetCtrl.h"
#include "engine/core/GameEngine.h"
#include "shared/rules/GameParamEx.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

// The subscription reports only later changes, so the widget also draws once at once to catch up
// with what changed while it was disabled.
void ProfileFollower::OnEnable() {
    profileChanged_ = KCache::OurProfile().OnChanged.Subscribe([this] { ProfileChanged(); });
    ProfileChanged();
}

// The handler captures this, so it must not outlive the time the widget is enabled.
void ProfileFollower::OnDisable() {
    KCache::OurProfile().OnChanged.Unsubscribe(profileChanged_);
    profileChanged_ = 0;
}

namespace {
// Without a cached profile the widgets show zero keys.
int CachedKeys() {
    const auto& profile = KCache::OurProfile().Value();
    return profile ? profile->keys : 0;
}
}  // namespace

void ChestKeyBar::Set() {
    Engine::GameObject* parent = indicatorsParent.Get();
    if (!parent)
        return;
    // The old tiles are removed first, since each call builds the whole bar again.
    RewardScreenTools::DestroyChildren(parent);
    for (Engine::GameObject* tile : KeyTiles::Build(GetEngine(), mapKeyBar, *parent, CachedKeys())) {
        tile->GetTransform().SetLocalPosition({0, 0, 0});
        tile->GetTransform().SetLocalRotation(0);
    }
}

void ChestKeyCount::Set() {
    if (amount)
        amount->SetText(std::to_string(CachedKeys()) + "/" + std::to_string(KeyTiles::kMaxKeys));
}

void ChestKeyTimer::Start() {
    if (!localizationParameterKey.empty() && timer)
        _paramManager = timer->GetComponent<Engine::LocalizedLabel>();
}

// Sets how many keys the timer counts down for. For the selected chest that is the number missing:
// price 8 with 5 keys gives 3. It is at least 1, even when the keys already suffice.
void ChestKeyTimer::Init(CxShared::ChestType chestType) {
    _keyCount = 1;
    if (!timerForSelectedChest)
        return;
    const auto& param = KCache::GameParam().Value();
    const int price = param ? CxShared::GameParamEx::GetChestPriceToUnlockOrBuy(*param, chestType) : 0;
    _keyCount = std::max(1, price - CachedKeys());
}

void ChestKeyTimer::Show(const std::string& text) {
    if (!localizationParameterKey.empty()) {
        if (Engine::LocalizedLabel* label = _paramManager.Get())
            label->SetParam(localizationParameterKey, text);
        return;
    }
    if (timer)
        timer->SetText(text);
}

void ChestKeyTimer::Update() {
    const auto& profile = KCache::OurProfile().Value();
    if (!profile)
        return;
    // Comes before the _requested check, so a full bar is shown even while an answer is pending.
    if (profile->keys == KeyTiles::kMaxKeys) {
        Show(kFullText);
        return;
    }
    // The text stays at the zero written when the request went out.
    if (_requested)
        return;
    // Whole seconds, halves to even.
    const double elapsed =
        std::nearbyint((CxShared::TimeModule::GetTimestamp() - profile->keysUpdateTimestamp) / 1000.0);
    // Time for all the awaited keys, less what has passed since the server's last key update.
    double remaining = _keyCount * KeyTiles::kSecondsPerKey - elapsed;
    if (remaining < 0) {
        // The listener is in place before the request is sent, so the answer cannot come before
        // it.
        NetCtrl::AddListenerToEvent(CxShared::ServerRoutes::GetProfile,
                                    NetCtrl::RouteListener::Bind<&ChestKeyTimer::ProfileReceived>(this));
        RewardRequests().SendGetProfile();
        KCache::NetworkState().SetValue(std::make_shared<Network::NetworkStateData>(
            Network::NetworkState::WaitingForResponse, GetGameObject().Name() + " : Update"));
        _requested = true;
        remaining = 0;
    }
    Show(Utility::Utilities::GetHumanizadTime(remaining, false));
}

// The packet is not examined: any answer on the route ends the wait, and if the time is still
// below zero the next Update asks again.
void ChestKeyTimer::ProfileReceived(const CxShared::PacketRes&) {
    NetCtrl::RemoveListenerFromEvent(CxShared::ServerRoutes::GetProfile,
                                     NetCtrl::RouteListener::Bind<&ChestKeyTimer::ProfileReceived>(this));
    _requested = false;
}

void ChestKeyTimer::OnDestroy() {
    // The listener is bound to this and is registered only while a request is pending.
    if (_requested)
        NetCtrl::RemoveListenerFromEvent(CxShared::ServerRoutes::GetProfile,
                                         NetCtrl::RouteListener::Bind<&ChestKeyTimer::ProfileReceived>(this));
}

}  // namespace Korvane::CxClient
