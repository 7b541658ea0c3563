#include "client/battle_view/result/CrownChestInGameScore.h"

#include "client/app/cache/KCache.h"

namespace Korvane::CxClient::CrownChest {

using Utility::Cache::KCache;

namespace {

// The phase that gives `owner` its crowns: the other ship's.
Utility::Cache::CacheObject<int>& CountedPhase(Utility::Cache::CacheBattle& battle, CxShared::Owner owner) {
    return battle.GetShipHealthPhase(owner == CxShared::Owner::ours ? CxShared::Owner::theirs
                                                                    : CxShared::Owner::ours);
}

}  // namespace

void CrownChestInGameScoreCounter::OnEnable() {
    battle_ = KCache::Battle().Value();
    if (!battle_)
        return;
    counted_ = &CountedPhase(*battle_, owner);
    subscription_ = counted_->OnChanged.Subscribe([this] { Changed(); });
    Changed();
}

void CrownChestInGameScoreCounter::OnDisable() {
    // Subscription ids are per event: only the followed phase is told, so no other listener goes.
    if (battle_ && counted_ != nullptr)
        counted_->OnChanged.Unsubscribe(subscription_);
    counted_ = nullptr;
    battle_.reset();
}

void CrownChestInGameScoreCounter::Changed() {
    // Without a delay the count is written at once: a routine's zero wait still lasts a frame,
    // and the result panel would open on the counts it was built with.
    if (delay > 0)
        StartRoutine(Refresh());
    else
        Write();
}

Engine::Routine CrownChestInGameScoreCounter::Refresh() {
    co_await Engine::WaitForSeconds{delay};
    Write();
}

void CrownChestInGameScoreCounter::Write() {
    if (battle_ && counter)
        counter->SetText(std::to_string(CountedPhase(*battle_, owner).Value()));
}

void CrownChestInGameScoreAnimation::OnEnable() {
    battle_ = KCache::Battle().Value();
    if (!battle_)
        return;
    ours_ = battle_->OurShipHealthPhase.OnChanged.Subscribe([this] { Trigger(kGainEnemy); });
    theirs_ = battle_->EnemyShipHealthPhase.OnChanged.Subscribe([this] { Trigger(kGainAlly); });
}

void CrownChestInGameScoreAnimation::OnDisable() {
    if (!battle_)
        return;
    battle_->OurShipHealthPhase.OnChanged.Unsubscribe(ours_);
    battle_->EnemyShipHealthPhase.OnChanged.Unsubscribe(theirs_);
    battle_.reset();
}

void CrownChestInGameScoreAnimation::Trigger(const char* name) {
    if (animator && animator->HasParameter(Engine::Animator::StringToHash(name)))
        animator->SetTrigger(name);
}

}  // namespace Korvane::CxClient::CrownChest
