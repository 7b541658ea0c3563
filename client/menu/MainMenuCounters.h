#pragma once
// The counters around the battle button: coins and gems, the trophy bar with the next
// trophy-road prize, the crowns, and the setter that rolls them up from the values the menu
// showed before the last battle (KCache::CachedProfileParam). Main thread only.

#include <functional>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::CxClient {
class SOMapSpritePrize;
class SOTutorialEventHandler;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::UI::MainMenu {

// Rolls a counter from start to target: 30 steps 0.03 s apart, then exactly the target; at once
// when start is not below the target.
Engine::Routine SetCounter(std::function<void(int)> set, int start, int target);

class MainMenuCurrency : public Engine::Component {
public:
    CxShared::ShopCurrency currency = CxShared::ShopCurrency::Coin;
    Engine::Ref<Engine::UiText> txtValue;

    void Set(int value);
    // Coins or gems of the cached record; any other currency is left as it is.
    void SetFromProfile();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::SubscriptionId changed_ = 0;
};

class MainMenuTrophy : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> textTrophy;
    Engine::Ref<Engine::UiImage> imageTrophyFill, imageMaxTrophyFill;
    Engine::Ref<Engine::RectTransform> prizeTransform;
    Engine::Ref<Engine::UiImage> prizeImage;
    std::vector<Engine::Ref<Engine::GameObject>> prizeObjectsNormalStyle, prizeObjectsReadyStyle;
    const SOMapSpritePrize* mapSpritePrize = nullptr;
    SOTutorialEventHandler* tutorial = nullptr;

    // The count and the bar's shares of the count's arena (own and best trophies).
    void Set(int trophy);
    // Places the marker of the next trophy-road prize, or hides it.
    void SetTrophyRoadPrize();
    void SetOnCurrentTrophy();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool LastBattlePassed() const;
    void ShowMarker(bool shown);

    Engine::SubscriptionId changed_ = 0;
};

// The battle pass's crown counter, which the menu writes the rolled count into.
class IBattlePassCrownCounter {
public:
    virtual ~IBattlePassCrownCounter() = default;
    virtual void Set(int crowns) = 0;
};

class NullBattlePassCrownCounter final : public IBattlePassCrownCounter {
public:
    void Set(int) override {}
};

class MainMenuBeforeBattleDataSetter : public Engine::Component {
public:
    Engine::Ref<MainMenuTrophy> arenaTrophy;
    Engine::Ref<Engine::ParticleSystem> effectTrophy;
    Engine::Ref<MainMenuCurrency> coin;
    Engine::Ref<Engine::ParticleSystem> effectCoin;
    IBattlePassCrownCounter* crown = &nullCrown_;  // kept by the scene
    Engine::Ref<Engine::GameObject> achievedCrownParticleParent;
    Engine::Ref<Engine::ParticleSystem> achievedCrownParticle;
    float startDelay = 0, trophyDelay = 0, coinDelay = 0, crownDelay = 0;

    void SetTrophy();
    void SetCoin();
    void SetCrown();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetValues();
    Engine::Routine EmitTrophy();
    Engine::Routine EmitCoin();
    Engine::Routine EmitCrown();

    static inline NullBattlePassCrownCounter nullCrown_;
    Engine::SubscriptionId changed_ = 0;
};

}  // namespace Korvane::CxClient::UI::MainMenu
