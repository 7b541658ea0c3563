/*
 * Maps a pointer position to a value in the range and the value back to a fill amount and handle
 * position. Press and drag go through SetFromPointer to SetValue, and each stored value passes
 * through SetValueWithoutNotify, which ends in Show.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/presentation/Presentation.h"
#include "engine/presentation/UiTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine {

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // Compares after clamping: in a range of 0 to 1, setting 5 while at 1 raises nothing.
    if (value_ != before)
        OnValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    // The ends are sorted because std::clamp needs low <= high and minValue may be the larger. NaN
    // and infinities become the low end.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    value_ = std::isfinite(value) ? std::clamp(value, low, high) : low;
    Show();
}

float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    // Works for a reversed range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return span == 0 ? 0 : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetFillImage(UiImage* fill) {
    fill_ = Ref<UiImage>(fill);
    Show();
}

void Slider::SetHandle(RectTransform* handle) {
    handle_ = Ref<RectTransform>(handle);
    Show();
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e) {
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 screen) {
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    Presentation* p = Presentation::Of(GetEngine());
    if (!rect || !p)
        return;
    const RectF area = rect->Rect();
    if (!(area.w > 0))
        return;
    const Vec2 local = UiLocalToScreen(*p, GetGameObject()).Inverse().Apply(screen);
    // With area.x -50, width 200 and local.x 0 the share is 0.25, which in a range of 0 to 10 sets
    // 2.5.
    const float share = std::clamp((local.x - area.x) / area.w, 0.0f, 1.0f);
    SetValue(minValue + share * (maxValue - minValue));
}

void Slider::Show() {
    const float share = NormalizedValue();
    if (UiImage* fill = fill_.Get())
        fill->SetFillAmount(share);
    if (RectTransform* handle = handle_.Get()) {
        handle->SetAnchors({share, 0.5f}, {share, 0.5f});
        handle->SetAnchoredPosition({0, 0});
    }
}

}  // namespace Korvane::Engine
