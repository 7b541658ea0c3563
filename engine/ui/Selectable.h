#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Korvane::Engine {

class Graphic;

// The base of controls: interactable unless switched off here or by a canvas group above, and
// tinting its target graphic while pressed or disabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable here and in every canvas group above (up to one that ignores its parents).
    bool IsInteractable() const;
    void SetTargetGraphic(Graphic* g) { target_ = Ref<Graphic>(g); }
    Graphic* TargetGraphic() const { return target_.Get(); }
    bool IsPressed() const { return pressed_; }

    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    bool interactable_ = true, pressed_ = false;
    Ref<Graphic> target_;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;
    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    // Sets the state, shows or hides the check graphic and raises OnValueChanged when it changed.
    void SetIsOn(bool on, bool notify = true);
    void SetCheckGraphic(Graphic* g);
    void SetGroup(ToggleGroup* group) { group_ = Ref<ToggleGroup>(group); }
    Event<bool> OnValueChanged;
    void OnPointerClick(PointerEventData& e) override;

private:
    void ShowCheck();
    bool isOn_ = false;
    Ref<Graphic> check_;
    Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on; with allowSwitchOff false one always is.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void NotifyOn(Toggle& toggle);
    bool AnyOn() const;
    void Add(Toggle& toggle);

private:
    std::vector<Ref<Toggle>> toggles_;
    friend class Toggle;
};

}  // namespace Korvane::Engine
