/*
 * Runs the tutorial as a chain of callbacks. Start plays the scroll intro, then IntroScrolled
 * points at the current step and joins the tutorial bus, whose later steps start further
 * InitPointTo routines while the agent is active. A routine waits, picks a button and puts a tap
 * pointer on it; tapping the pointer fires the button's OnClick and moves the tutorial on. Taps on
 * Upgrade also lead, through the cache's PanelClosed event, to CheckForBackButton. The panel's
 * agent does the pointing for a single step, with its own callback order.
 */
#include "client/collection/deck/DeckSelectionTutorialAgent.h"

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/deck/DeckScreenLinks.h"
#include "client/collection/deck/DeckSelectionCard.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionScreen.h"
#include "client/collection/deck/DeckSelectionScrollView.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/elements/Pointers.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/presentation/Presentation.h"
#include "engine/tween/Tween.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using CxShared::WeaponType;
using SubscriptionName = SOTutorialEventHandler::SubscriptionName;
using TutorialBus = KSystem::Events::EventController<std::string, CxShared::TutorialStep>;

namespace {

constexpr const char* kSection = "DeckSelectionTutorialAgent";

// The service is registered under the app-level interface, while GetElement and CloseElement are
// called on the UI one, hence the cast. Callers must handle null.
UI::IUIElementContainer* Elements() {
    return dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
}

// A pointer element, or null (logged) when the element manager has none.
UI::PointerSinglePoint* GetPointer() {
    UI::IUIElementContainer* elements = Elements();
    UI::PointerSinglePoint* pointer = elements ? elements->GetElement<UI::PointerSinglePoint>() : nullptr;
    if (!pointer)
        Utility::Log::Error("There is no tap pointer to show", kSection);
    return pointer;
}

// Takes a Ref because the tap can come long after the pointer was shown; a pointer destroyed
// meanwhile is skipped.
void ClosePointer(const Engine::Ref<UI::PointerSinglePoint>& pointer) {
    UI::IUIElementContainer* elements = Elements();
    if (UI::PointerSinglePoint* p = pointer.Get(); p && elements)
        elements->CloseElement(*p, false);
}

}  // namespace

// ---- deck screen

bool DeckSelectionTutorialAgent::InTutorial() const {
    return tutorialHandler && tutorialHandler->IsInTutorial();
}

void DeckSelectionTutorialAgent::Start() {
    if (!InTutorial()) {
        if (Engine::UiImage* b = blocker.Get())
            b->SetEnabled(false);
        return;
    }
    if (Engine::UiImage* b = blocker.Get())
        b->SetEnabled(true);
    // The list must not snap while it is shown from the bottom to the top.
    if (DeckSelectionScrollView* s = deckScroll.Get())
        s->SetEnabled(false);
    Engine::ScrollRect* area = scrollRect.Get();
    // Both the list and the presentation are needed for the scroll; without either, the intro
    // counts as finished at once.
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    if (area && presentation) {
        area->SetNormalizedPosition({area->NormalizedPosition().x, 0});
        // The tween callbacks hold a Ref, so a list destroyed during the scroll is left alone and
        // the getter then reports the end value 1.
        Engine::Ref<Engine::ScrollRect> areaRef(area);
        auto tween = presentation->Tweens().Value(
            [areaRef] { return areaRef ? areaRef->NormalizedPosition().y : 1.0f; },
            [areaRef](float y) {
                if (Engine::ScrollRect* a = areaRef.Get())
                    a->SetNormalizedPosition({a->NormalizedPosition().x, y});
            },
            1.0f, kIntroSeconds);
        // From the bottom whatever the list's size is by then: the grid is sized after the first frame.
        if (auto value = std::dynamic_pointer_cast<Engine::ValueTween<float>>(tween))
            value->From(0.0f);
        // With a delay of 0.3 s and a run of 0.6 s, IntroScrolled follows about 0.9 s after Start.
        tween->SetDelay(kIntroDelay).SetTarget(this, Engine::Ref<Engine::Object>(this));
        tween->OnComplete([this] { IntroScrolled(); });
    } else {
        IntroScrolled();
    }
    if (Engine::GameObject* selector = deckSelector.Get())
        selector->SetActive(false);
    // Removing a card is switched off for the tutorial, and the button's images go to half opacity
    // to show it.
    if (Engine::Button* remove = optionRemoveBtn.Get()) {
        remove->SetInteractable(false);
        for (Engine::UiImage* image : remove->GetGameObject().GetComponentsInChildren<Engine::UiImage>(true))
            image->SetColor({1, 1, 1, 0.5f});
    }
}

// Both paths of Start end here. Snapping comes back before the checks, so an early return cannot
// leave the list without it.
void DeckSelectionTutorialAgent::IntroScrolled() {
    if (DeckSelectionScrollView* s = deckScroll.Get())
        s->SetEnabled(true);
    if (!tutorialHandler || !IsActiveAndEnabled())
        return;
    // The step that is already current is started directly; the bus subscription below serves the
    // steps that follow.
    if (tutorialHandler->IsInTutorial())
        StartRoutine(InitPointTo(tutorialHandler->GetCurrentStep()));
    if (tutorialHandler->IsInTutorial() && !subscribed_) {
        tutorialHandler->EventController.SubscribeToAll(
            TutorialBus::ActionToAll::Bind<&DeckSelectionTutorialAgent::CheckTutorialSteps>(this), 0);
        // Keeps a second subscription from being made and tells UnsubscribeSteps that there is one
        // to remove.
        subscribed_ = true;
    }
}

void DeckSelectionTutorialAgent::CheckTutorialSteps(KSystem::Events::EventSender, const std::string&,
                                                    const CxShared::TutorialStep& step) {
    if (IsActiveAndEnabled())
        StartRoutine(InitPointTo(step));
}

Engine::Button* DeckSelectionTutorialAgent::GetCard(WeaponType type) const {
    const DeckSelectionScreen* s = screen.Get();
    DeckSelectionCard* card = s ? s->GetCard(type) : nullptr;
    return card ? card->button.Get() : nullptr;
}

// The step is taken by value: the routine goes on after its caller has returned, when a reference
// to the caller's step might no longer be valid.
Engine::Routine DeckSelectionTutorialAgent::InitPointTo(CxShared::TutorialStep step) {
    if (!InTutorial())
        co_return;
    co_await Engine::EndOfFrame{};
    const SubscriptionName s = SOTutorialEventHandler::CastToSubsName(step.stepKey.value_or(""));
    // A tap on Upgrade opens the information panel; when it closes the back button may be next.
    if (Engine::Button* upgrade = optionUpgradeBtn.Get())
        upgrade->OnClick.Subscribe([this] {
            panelClosed_.push_back(
                Utility::Cache::KCache::PanelClosed.Subscribe([this] { CheckForBackButton(); }));
        });
    // The tower step needs no further wait; the other steps wait another 0.3 s before a target is
    // looked up.
    co_await Engine::WaitForSeconds{s == SubscriptionName::A_Tower_Click ? 0.0f : kUpgradeWait};
    Engine::Button* target = nullptr;
    // Stays -1 for the Upgrade button; only the tower card asks for its own pointer size, 400.
    float size = -1;
    if (s == SubscriptionName::A_Tower_Click) {
        target = GetCard(WeaponType::DefenceTower);
        size = kTowerPointerSize;
    } else if (s == SubscriptionName::A_More_Click) {
        target = optionUpgradeBtn.Get();
    } else {
        // Other steps get no pointer from this routine, but the Upgrade handler subscribed above
        // stays in place for them.
        co_return;
    }
    if (!target) {
        Utility::Log::Error("The tutorial step " + step.stepKey.value_or("") + " has nothing to point at",
                            kSection);
        co_return;
    }
    UI::PointerSinglePoint* pointer = GetPointer();
    if (!pointer)
        co_return;
    // The target and the pointer are held by Ref since either may be gone when the player taps.
    Engine::Ref<Engine::Button> button(target);
    Engine::Ref<UI::PointerSinglePoint> pointerRef(pointer);
    SOTutorialEventHandler* tutorial = tutorialHandler;
    pointer->PointTo(
        target->GetGameObject(),
        [this, button, pointerRef, tutorial] {
            // The button's own tap first, then the step is done.
            if (Engine::Button* b = button.Get())
                b->OnClick.Invoke();
            ClosePointer(pointerRef);
            if (tutorial)
                tutorial->MoveNext(this);
        },
        size, true);
}

// Runs whenever PanelClosed is raised after a tap on Upgrade, and goes on only once the tutorial
// has reached the A_Battle_Click step.
void DeckSelectionTutorialAgent::CheckForBackButton() {
    if (!tutorialHandler || !tutorialHandler->IsInTutorial() ||
        SOTutorialEventHandler::CastToSubsName(tutorialHandler->GetCurrentStep().stepKey.value_or("")) !=
            SubscriptionName::A_Battle_Click)
        return;
    // The top screen of the stack is the last child of the deck screen's container.
    const UIComponent* view = parentView.Get();
    // If a link of this chain is null, the stack check is skipped and the back pointer is shown.
    const UIComponentContainer* container = view ? view->Container() : nullptr;
    const Engine::GameObject* stack = container ? container->ParentNode() : nullptr;
    // An information panel is still on top, so this close was not the last one; the subscription
    // is kept for the next.
    if (stack && stack->ChildCount() > 0 &&
        stack->ChildAt(stack->ChildCount() - 1).GetComponent<IItemInfoPanel>())
        return;
    ShowBackPointerInTutorial(true);
    // Reached only after the checks above, so a close that comes too early does not use up the
    // subscription. Ids still in the list are removed in OnDestroy.
    if (!panelClosed_.empty()) {
        Utility::Cache::KCache::PanelClosed.Unsubscribe(panelClosed_.back());
        panelClosed_.pop_back();
    }
    if (Engine::UiImage* b = blocker.Get())
        b->SetEnabled(false);
}

// With true, puts a pointer on the back button; with false, closes that pointer if it is still
// showing.
void DeckSelectionTutorialAgent::ShowBackPointerInTutorial(bool active) {
    if (!InTutorial())
        return;
    if (active) {
        Engine::GameObject* back = backButton.Get();
        UI::PointerSinglePoint* pointer = back ? GetPointer() : nullptr;
        if (!pointer)
            return;
        // Remembered so that a later call with false, and ClickPointer, can find the same element.
        _clickPointer = pointer;
        // The callback is empty: unlike the other pointers, this one neither invokes the button
        // nor moves the tutorial on.
        pointer->PointTo(
            *back, [] {}, kBackPointerSize, false);
        return;
    }
    if (UI::PointerSinglePoint* p = _clickPointer.Get(); p && p->IsActiveAndEnabled())
        ClosePointer(_clickPointer);
}

UI::PointerSinglePoint* DeckSelectionTutorialAgent::ClickPointer() const {
    return _clickPointer.Get();
}

// The flag makes repeated calls harmless, as when OnDisable is followed by OnDestroy. The binding
// must name the same method and object as the one in IntroScrolled to match it.
void DeckSelectionTutorialAgent::UnsubscribeSteps() {
    if (subscribed_ && tutorialHandler)
        tutorialHandler->EventController.UnsubscribeFromAll(
            TutorialBus::ActionToAll::Bind<&DeckSelectionTutorialAgent::CheckTutorialSteps>(this));
    subscribed_ = false;
}

void DeckSelectionTutorialAgent::OnDisable() {
    // Also after the tutorial has ended: a hidden or destroyed agent must not stay on the bus.
    UnsubscribeSteps();
}

void DeckSelectionTutorialAgent::OnDestroy() {
    UnsubscribeSteps();
    // PanelClosed is static and outlives the agent, and its handlers capture a raw this, so the
    // remaining ones must go before the agent does.
    for (Engine::SubscriptionId id : panelClosed_)
        Utility::Cache::KCache::PanelClosed.Unsubscribe(id);
    panelClosed_.clear();
}

// ---- item information panel

void ItemInfoPanelTutorialAgent::Start() {
    // Only the step that is current when the panel starts counts; this agent does not listen for
    // later ones.
    if (!_tutorialHandler || !_tutorialHandler->IsInTutorial())
        return;
    const CxShared::TutorialStep& step = _tutorialHandler->GetCurrentStep();
    if (SOTutorialEventHandler::CastToSubsName(step.stepKey.value_or("")) ==
        SubscriptionName::A_Upgrade_Click)
        StartRoutine(InitPointTo(step));
}

// The step is unused here because Start has already checked it; the routine waits for the frame's
// end and another 0.5 s before it points.
Engine::Routine ItemInfoPanelTutorialAgent::InitPointTo(CxShared::TutorialStep) {
    co_await Engine::EndOfFrame{};
    co_await Engine::WaitForSeconds{kWait};
    Engine::Button* target = upgradeBtn.Get();
    UI::PointerSinglePoint* pointer = target ? GetPointer() : nullptr;
    if (!pointer)
        co_return;
    Engine::Ref<Engine::Button> button(target);
    Engine::Ref<UI::PointerSinglePoint> pointerRef(pointer);
    SOTutorialEventHandler* tutorial = _tutorialHandler;
    pointer->PointTo(
        target->GetGameObject(),
        [this, button, pointerRef, tutorial] {
            // The step moves on before the upgrade runs, so the upgrade carries the next step's index.
            if (tutorial)
                tutorial->MoveNext(this);
            if (Engine::Button* b = button.Get())
                b->OnClick.Invoke();
            ClosePointer(pointerRef);
        },
        -1, true);
}

}  // namespace Korvane::CxClient::DeckSelectionV2
