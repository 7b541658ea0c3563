#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameEngine.h"
#include "engine/input/Input.h"
#include "engine/presentation/Presentation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlClicks.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !IsActiveAndEnabled())
        return false;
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

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit)
        text.resize(static_cast<size_t>(characterLimit));
    if (text == text_)
        return;
    text_ = std::move(text);
    Refresh();
    OnValueChanged.Invoke(text_);
}

bool InputField::Accepts(const std::string& piece) const {
    for (unsigned char c : piece) {
        if (c < 0x20 || c == 0x7f)
            return false;
        if (contentType == InputContentType::IntegerNumber && !std::isdigit(c) && c != '-')
            return false;
        if (contentType == InputContentType::Alphanumeric && !std::isalnum(c))
            return false;
    }
    return true;
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    if (Presentation* p = Presentation::Of(GetEngine()))
        p->Events().SetSelected(&GetGameObject());
}

void InputField::OnSelect() {
    if (!IsInteractable())
        return;
    focused_ = true;
    blink_ = 0;
    Refresh();
}

void InputField::OnDeselect() {
    if (!focused_)
        return;
    focused_ = false;
    Refresh();
    OnEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!focused_)
        return;
    Presentation* p = Presentation::Of(GetEngine());
    if (!p)
        return;
    const Input& in = p->GetInput();
    std::string next = text_;
    if (!in.TextThisFrame().empty() && Accepts(in.TextThisFrame()))
        next += in.TextThisFrame();
    if (in.GetKeyDown(Key::Backspace) && !next.empty()) {
        size_t cut = next.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80)
            --cut;  // whole UTF-8 characters
        next.resize(cut);
    }
    if (characterLimit > 0 && static_cast<int>(next.size()) > characterLimit) {
        size_t cut = static_cast<size_t>(characterLimit);
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80)
            --cut;
        next.resize(cut);
    }
    if (next != text_) {
        text_ = next;
        OnValueChanged.Invoke(text_);
    }
    blink_ += GetEngine().Time().UnscaledDeltaTime();
    Refresh();
    if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::Escape))
        p->Events().SetSelected(nullptr);
}

void InputField::Refresh() {
    if (UiText* t = textComponent_.Get()) {
        bool caret = focused_ && static_cast<int>(blink_ / 0.5f) % 2 == 0;
        t->SetRichText(false);
        t->SetText(text_ + (caret ? "|" : ""));
    }
    if (Graphic* ph = placeholder_.Get())
        ph->SetEnabled(text_.empty() && !focused_);
}

}  // namespace Korvane::Engine
