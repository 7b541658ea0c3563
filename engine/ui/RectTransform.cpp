/*
 * Turns anchors, pivot and size delta into a size and a local position within the parent.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

// A 100 by 40 rectangle with a centred pivot starts at (-50, -20).
RectF RectTransform::Rect() const {
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

void RectTransform::Layout(Vec2 parentSize, Vec2 parentPivot) {
    size_ = {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
             (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
    // The anchor reference point, measured from the parent's bottom-left corner.
    Vec2 reference{(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x) * parentSize.x,
                   (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y) * parentSize.y};
    // Local positions count from the parent's pivot, not its corner, hence the subtraction.
    Vec2 local =
        reference + anchoredPosition_ - Vec2{parentPivot.x * parentSize.x, parentPivot.y * parentSize.y};
    // Keeps z, and writes the transform only when x or y changed.
    Vec3 p = GetTransform().LocalPosition();
    if (p.x != local.x || p.y != local.y)
        GetTransform().SetLocalPosition({local.x, local.y, p.z});
}

}  // namespace Korvane::Engine
