/*
 * Moves a card onto a deck slot or into the placing container, and passes use mode on to the
 * animators. The card becomes a child of its target and then glides to the target's centre;
 * without a presentation it is put there at once. A filled slot has its button switched off until
 * RemoveItem switches it on again, and an enabled one reports its clicks to the handler given in
 * Init. Clicks before Init have no effect.
 */
#include "client/collection/deck/DeckSelectionSlot.h"

#include "client/collection/deck/DeckSelectionCard.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/RectPlacement.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::DeckSelectionV2 {

namespace {
constexpr Engine::Vec2 kCentre{0.5f, 0.5f};
}

// ---- use-mode animators

void DeckSelectionUseModeAnimationTriggerer::Init(DeckSelectionHandler* handler) {
    // Drops the earlier subscription first, so a reused slot that is initialised again does not
    // react twice. An id of 0 stands for no subscription.
    if (DeckSelectionHandler* old = _handler.Get(); old && useModeChanged_)
        old->OnUseModeChanged.Unsubscribe(useModeChanged_);
    _handler = handler;
    useModeChanged_ =
        handler ? handler->OnUseModeChanged.Subscribe([this](bool value) { UseModeChanged(value); }) : 0;
}

void DeckSelectionUseModeAnimationTriggerer::UseModeChanged(bool value) {
    if (Engine::Animator* a = animator.Get())
        a->SetBool(kUse, value);
}

void DeckSelectionUseModeAnimationTriggerer::OnDestroy() {
    // The callback captured a bare pointer to this object, so the subscription must not outlive
    // it.
    if (DeckSelectionHandler* h = _handler.Get(); h && useModeChanged_)
        h->OnUseModeChanged.Unsubscribe(useModeChanged_);
    useModeChanged_ = 0;
}

// ---- slots

void DeckSelectionSlot::Awake() {
    if (Engine::Button* b = button.Get())
        b->OnClick.Subscribe([this] { Clicked(); });
}

void DeckSelectionSlot::Init(DeckSelectionHandler* handler) {
    _handler = handler;
    if (DeckSelectionUseModeAnimationTriggerer* t = animatorTriggerer.Get())
        t->Init(handler);
}

void DeckSelectionSlot::Clicked() {
    // The position among the parent's children serves as the deck index. Another kind of child
    // placed before the slots would shift the number, although the screen's own slot list skips
    // such children.
    if (DeckSelectionHandler* h = _handler.Get())
        h->SlotClicked(GetTransform().GetSiblingIndex());
}

void DeckSelectionSlot::PlaceCard(DeckSelectionCard& card, int delayIndex, float moreDelay,
                                  std::function<void()> onPlace) {
    auto* rect = card.GetComponent<Engine::RectTransform>();
    Engine::Transform& transform = card.GetTransform();
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    if (presentation && rect) {
        // Ends animations left from an earlier placement, which would go on writing against the
        // new ones.
        presentation->Tweens().Kill(rect);
        presentation->Tweens().Kill(&transform);
        presentation->Tweens().Kill(&card);
    }
    // Keeping the card's place while changing its parent turns its distance from the slot's centre
    // into the starting offset, which the tweens below bring to 0.
    if (rect)
        ReparentKeepingPlace(*rect, GetGameObject(), kCentre);
    else
        transform.SetParent(&GetTransform(), true);
    const float d = moreDelay + delay * static_cast<float>(delayIndex);
    const Engine::Vec3 local = transform.LocalPosition();
    transform.SetLocalPosition({local.x, local.y, 0});
    if (presentation && rect) {
        Engine::Ref<Engine::RectTransform> r(rect);
        // Each axis has its own ease and therefore its own tween. Each setter reads the other axis
        // back at that moment, so neither overwrites the other's progress.
        auto moveX =
            presentation->Tweens().Value([r] { return r ? r->AnchoredPosition().x : 0.0f; },
                                         [r](float x) {
                                             if (Engine::RectTransform* t = r.Get())
                                                 t->SetAnchoredPosition({x, t->AnchoredPosition().y});
                                         },
                                         0.0f, animationTime);
        // Naming the rectangle as the target lets the Kill call of a later placement find this
        // tween.
        moveX->SetEase(moveXTweenEase).SetDelay(d).SetTarget(rect, Engine::Ref<Engine::Object>(rect));
        auto moveY =
            presentation->Tweens().Value([r] { return r ? r->AnchoredPosition().y : 0.0f; },
                                         [r](float y) {
                                             if (Engine::RectTransform* t = r.Get())
                                                 t->SetAnchoredPosition({t->AnchoredPosition().x, y});
                                         },
                                         0.0f, animationTime);
        moveY->SetEase(moveYTweenEase).SetDelay(d).SetTarget(rect, Engine::Ref<Engine::Object>(rect));
        // Applied before the delay runs out, so a waiting card is already shown at 0.8 of its
        // size.
        transform.SetLocalScale({0.8f, 0.8f, 0.8f});
        auto scale = presentation->Tweens().Scale(transform, {1, 1, 1}, animationTime);
        scale->SetEase(scaletweenEase).SetDelay(d);
        // Tied to the start of the delayed tween, so with staggered cards each callback comes when
        // its own card sets off, not when it is scheduled.
        if (onPlace)
            scale->OnStart(std::move(onPlace));
    } else {
        if (rect)
            rect->SetAnchoredPosition({});
        transform.SetLocalScale({1, 1, 1});
        if (onPlace)
            onPlace();
    }
    if (Engine::Button* b = button.Get())
        b->SetInteractable(false);
}

void DeckSelectionSlot::RemoveItem() {
    if (Engine::Button* b = button.Get())
        b->SetInteractable(true);
}

// ---- placing container

void DeckSelectionPlacingCardContainer::PlaceCard(DeckSelectionCard& card) {
    Engine::GameObject* parent = container.Get();
    auto* rect = card.GetComponent<Engine::RectTransform>();
    if (!parent || !rect)
        return;
    ReparentKeepingPlace(*rect, *parent, kCentre);
    if (Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine())) {
        // The container, unlike a slot, leaves the card's scale alone; only its position is
        // animated, with no delay.
        presentation->Tweens().Kill(rect);
        presentation->Tweens().AnchorPos(*rect, {0, 0}, kMoveSeconds);
    } else {
        rect->SetAnchoredPosition({});
    }
}

}  // namespace Korvane::CxClient::DeckSelectionV2
