/*
 * Turns pointer events into control state: a press flag shown as a tint, button clicks, and
 * toggles that a group can make exclusive. Input handlers first ask IsInteractable, which depends
 * on the control and the canvas groups above it. Toggle and ToggleGroup call each other: switching
 * one on makes the group switch the others off through the same SetIsOn.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlClicks.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !IsActiveAndEnabled())
        return false;
    // The walk starts at the control's own object. A disabled group is skipped together with its
    // ignore flag, while an enabled one that ignores its parents still has its own say before the
    // walk stops.
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled())
            continue;
        if (!g->Interactable())
            return false;
        if (g->IgnoreParentGroups())
            break;
    }
    return true;
}

void Selectable::Awake() {
    if (!target_)
        target_ = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable())
        pressed_ = true;
}

// Clears without asking IsInteractable, so a control disabled during a press doesn't stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Selectable::LateUpdate() {
    Graphic* g = target_.Get();
    if (!g)
        return;
    g->SetStateTint(!IsInteractable() ? disabledTint : pressed_ ? pressedTint : Color::White());
}

namespace {
void RaiseControlClicked(Component& control) {
    if (Presentation* p = Presentation::Of(control.GetEngine()))
        ControlClicked(*p).Invoke(control.GetGameObject());
}
}  // namespace

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    // Raised before the click's own effect, so its listeners run ahead of OnClick.
    RaiseControlClicked(*this);
    OnClick.Invoke();
}

void Toggle::SetCheckGraphic(Graphic* g) {
    check_ = Ref<Graphic>(g);
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* g = check_.Get())
        g->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_)
        return;
    ToggleGroup* group = group_.Get();
    if (!on && group && !group->allowSwitchOff && notify) {
        // The last toggle on in a group that must keep one stays on.
        bool other = false;
        for (const Ref<Toggle>& t : group->toggles_)
            if (t && t.Get() != this && t->IsOn())
                other = true;
        if (!other)
            return;
    }
    // Must be set before NotifyOn. With A on and B being switched on, the group calls
    // A.SetIsOn(false), whose search for another toggle that is on has to find B, or A would
    // refuse.
    isOn_ = on;
    ShowCheck();
    if (on && group)
        group->NotifyOn(*this);
    if (notify)
        OnValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    RaiseControlClicked(*this);
    SetIsOn(!isOn_);
}

void ToggleGroup::Add(Toggle& toggle) {
    toggles_.push_back(Ref<Toggle>(&toggle));
    toggle.SetGroup(this);
}

void ToggleGroup::NotifyOn(Toggle& on) {
    for (const Ref<Toggle>& t : toggles_)
        if (t && t.Get() != &on && t->IsOn())
            t->SetIsOn(false, true);
}

bool ToggleGroup::AnyOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

}  // namespace Korvane::Engine
