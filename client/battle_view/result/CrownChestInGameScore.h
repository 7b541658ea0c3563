#pragma once
// The crowns each side has won during the battle: our crowns are the enemy ship's hull damage
// phases and the enemy's crowns ours, read from the cached battle state (KCache::Battle). The
// counter writes the phase `delay` seconds after it is shown and after each change (at once for
// no delay, as the result panel's do); the animation plays a gain on each change.

#include <memory>

#include "client/app/cache/CacheBattle.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/Owner.h"

namespace Korvane::CxClient::CrownChest {

class CrownChestInGameScoreCounter final : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> counter;
    CxShared::Owner owner = CxShared::Owner::ours;  // whose crowns it counts
    float delay = 0.5f;                             // s from a change to the text

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    Engine::Routine Refresh();
    void Write();
    std::shared_ptr<Utility::Cache::CacheBattle> battle_;  // the state subscribed to (kept alive)
    Utility::Cache::CacheObject<int>* counted_ = nullptr;  // its followed phase
    Engine::SubscriptionId subscription_ = 0;
};

class CrownChestInGameScoreAnimation final : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;

    static constexpr const char* kGainAlly = "GainScore_Ally";
    static constexpr const char* kGainEnemy = "GainScore_Enemy";

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Trigger(const char* name);
    std::shared_ptr<Utility::Cache::CacheBattle> battle_;
    Engine::SubscriptionId ours_ = 0, theirs_ = 0;
};

}  // namespace Korvane::CxClient::CrownChest
