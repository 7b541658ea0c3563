#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Korvane::Engine {

class RectTransform;
class UiImage;

// A horizontal slider: a press on its rectangle, and a drag that began on it, set the value from
// the pointer's x across the rectangle (left end minValue, right end maxValue). The fill image
// shows the share and the handle sits at it.
class Slider : public Selectable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    float minValue = 0, maxValue = 1;

    float Value() const { return value_; }
    // Clamped to the range; raises OnValueChanged when the value changed.
    void SetValue(float value);
    // The same without raising OnValueChanged (to show a stored value).
    void SetValueWithoutNotify(float value);
    // The share of the range the value stands at, 0 to 1.
    float NormalizedValue() const;

    void SetFillImage(UiImage* fill);
    void SetHandle(RectTransform* handle);

    Event<float> OnValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    void SetFromPointer(Vec2 screen);
    void Show();
    float value_ = 0;
    Ref<UiImage> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace Korvane::Engine
