#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Korvane::Engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

// Moves a content rectangle inside a viewport by dragging and the mouse wheel, with inertia after a
// release and an elastic pull back when the content is dragged past its edges.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    void SetContent(RectTransform* content);
    RectTransform* Content() const { return content_.Get(); }
    // The viewport (default: this object's rectangle).
    void SetViewport(RectTransform* viewport);
    RectTransform* Viewport() const;

    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds of the pull back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    float scrollSensitivity = 20;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool Dragging() const { return dragging_; }
    // 0 at the left or bottom edge, 1 at the right or top edge.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    Event<Vec2> OnValueChanged;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    struct Bounds {
        Vec2 min, max;
    };
    Bounds ContentBounds() const;  // in viewport space
    Bounds ViewBounds() const;
    Vec2 Offset(Vec2 delta) const;
    Vec2 ToViewport(Vec2 screen) const;
    void SetContentPosition(Vec2 p);

    Ref<RectTransform> content_, viewport_;
    Vec2 velocity_, pointerStart_, contentStart_, previous_;
    bool dragging_ = false, hasPrevious_ = false;
};

}  // namespace Korvane::Engine
