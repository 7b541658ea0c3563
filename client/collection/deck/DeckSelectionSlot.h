#pragma once
// The deck slots with their fly-in, the container holding the card that waits in use mode, and the
// animators that follow use mode.

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;
class DeckSelectionCard;

// Sets the animator bool "Use" while use mode lasts.
class DeckSelectionUseModeAnimationTriggerer : public Engine::Component {
public:
    inline static const int kUse = Engine::Animator::StringToHash("Use");
    Engine::Ref<Engine::Animator> animator;

    void Init(DeckSelectionHandler* handler);
    void UseModeChanged(bool value);

protected:
    void OnDestroy() override;

private:
    Engine::Ref<DeckSelectionHandler> _handler;
    Engine::SubscriptionId useModeChanged_ = 0;
};

class DeckSelectionSlot : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<DeckSelectionUseModeAnimationTriggerer> animatorTriggerer;
    Engine::EaseCurve moveXTweenEase = Engine::EaseCurve::Linear(),
                      moveYTweenEase = Engine::EaseCurve::Linear(),
                      scaletweenEase = Engine::EaseCurve::Linear();
    float animationTime = 0.3f;
    float delay = 0.3f;

    void Init(DeckSelectionHandler* handler);
    void Clicked();
    // The card flies into the slot, starting after moreDelay + delay x delayIndex seconds; onPlace
    // runs when its scale tween starts.
    void PlaceCard(DeckSelectionCard& card, int delayIndex, float moreDelay,
                   std::function<void()> onPlace = {});
    void RemoveItem();

protected:
    void Awake() override;

private:
    Engine::Ref<DeckSelectionHandler> _handler;
};

class DeckSelectionPlacingCardContainer : public Engine::Component {
public:
    static constexpr float kMoveSeconds = 0.3f;
    Engine::Ref<Engine::GameObject> container;

    void PlaceCard(DeckSelectionCard& card);
    void SetActive(bool active) { GetGameObject().SetActive(active); }
};

}  // namespace Korvane::CxClient::DeckSelectionV2
