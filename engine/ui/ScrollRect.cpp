/*
 * Scrolls a content rectangle inside a viewport by drag, wheel, inertia or a normalized position.
 * Bounds are compared in the viewport's local space, and Offset tells how far the content must
 * move to cover the view again. These ways of moving it all end in SetContentPosition, which keeps
 * the anchored position and the transform in step. Drag events set the position directly, while
 * LateUpdate measures the drag's velocity, carries the motion on after release and reports
 * changes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/presentation/UiTree.h"
#include "engine/scene2d/RenderContext.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine {
namespace {

// Shortens an overshoot so that it grows ever more slowly and stays below the view size. An
// overshoot of 100 in a view of 100 shows as about 35.5; the sign is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Moves towards the target like a critically damped spring, with a polynomial in place of the
// exponential so that long frames stay stable. `velocity` carries over between calls, so the
// caller must keep it per axis.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step passed or reached the target; it then lands exactly there and the
    // velocity becomes 0.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

void ScrollRect::SetContent(RectTransform* content) {
    content_ = Ref<RectTransform>(content);
}
void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = Ref<RectTransform>(viewport);
}

// Without a viewport of its own, the rectangle on this object serves as the view.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get())
        return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = Viewport();
    if (!v)
        return {};
    RectF r = v->Rect();
    return {{r.x, r.y}, {r.x + r.w, r.y + r.h}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* v = Viewport();
    RectTransform* c = content_.Get();
    if (!v || !c)
        return {};
    // Goes through world space, so scale and rotation of the content count. The box around all
    // four corners is taken because a rotated rectangle's extremes can be at any of them.
    Affine2 m = ToAffine2(v->GetTransform().WorldToLocal()) * ToAffine2(c->GetTransform().LocalToWorld());
    RectF r = c->Rect();
    Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                   m.Apply({r.x + r.w, r.y + r.h})};
    Bounds b{pts[0], pts[0]};
    for (Vec2 p : pts) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// The correction needed after the content has moved by `delta`, or 0 on an axis that is disabled
// or already covered. With a view from 0 to 100 and content from -30 to 80, it is 20.
Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted)
        return offset;
    Bounds view = ViewBounds(), content = ContentBounds();
    content.min = content.min + delta;
    content.max = content.max + delta;
    auto axis = [](float cmin, float cmax, float vmin, float vmax, bool alignMax) {
        // Content that fits in the view is held at the left, or at the top since y points up.
        if (cmax - cmin <= vmax - vmin)
            return alignMax ? vmax - cmax : vmin - cmin;  // short content: pinned
        if (cmin > vmin)
            return vmin - cmin;
        if (cmax < vmax)
            return vmax - cmax;
        return 0.0f;
    };
    if (horizontal)
        offset.x = axis(content.min.x, content.max.x, view.min.x, view.max.x, false);
    if (vertical)
        offset.y = axis(content.min.y, content.max.y, view.min.y, view.max.y, true);
    return offset;
}

Vec2 ScrollRect::ToViewport(Vec2 screen) const {
    RectTransform* v = Viewport();
    Presentation* p = Presentation::Of(GetEngine());
    if (!v || !p)
        return screen;
    // Measuring the pointer in viewport space lets drag distances follow the canvas scale.
    return UiLocalToScreen(*p, v->GetGameObject()).Inverse().Apply(screen);
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content_.Get();
    if (!c)
        return;
    Vec2 current = c->AnchoredPosition();
    // A disabled axis keeps its position whatever the caller asks for.
    if (!horizontal)
        p.x = current.x;
    if (!vertical)
        p.y = current.y;
    if (p == current)
        return;
    // Keep the transform in step so bounds read in the same frame see the move.
    Vec3 lp = c->GetTransform().LocalPosition();
    c->GetTransform().SetLocalPosition({lp.x + (p.x - current.x), lp.y + (p.y - current.y), lp.z});
    c->SetAnchoredPosition(p);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content_)
        return;
    dragging_ = true;
    velocity_ = {};
    // Each drag step is measured from these two start values, so rounding and edge corrections
    // don't add up over the drag.
    pointerStart_ = ToViewport(e.position);
    contentStart_ = content_->AnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content_)
        return;
    Vec2 delta = ToViewport(e.position) - pointerStart_;
    Vec2 position = contentStart_ + delta;
    // Offset expects a move from where the content is now, not from where the drag began.
    Vec2 offset = Offset(position - content_->AnchoredPosition());
    position = position + offset;
    // The position is now clamped to the edge; elastic movement gives back a shortened part of the
    // overshoot. An offset of -100 in a view of 100 leaves the content about 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        Bounds view = ViewBounds();
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, view.max.x - view.min.x);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, view.max.y - view.min.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so LateUpdate can carry the motion on.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content_)
        return;
    Vec2 delta{e.scrollDelta.x, -e.scrollDelta.y};
    // A list that scrolls only vertically follows the stronger wheel axis, so a sideways wheel
    // moves it too.
    if (vertical && !horizontal)
        delta = {
            0, std::fabs(e.scrollDelta.x) > std::fabs(e.scrollDelta.y) ? e.scrollDelta.x : -e.scrollDelta.y};
    Vec2 position = content_->AnchoredPosition() + delta * scrollSensitivity;
    // The wheel stops at the edges even with elastic movement.
    if (movementType != MovementType::Unrestricted)
        position = position + Offset(position - content_->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c)
        return;
    float dt = GetEngine().Time().UnscaledDeltaTime();
    Vec2 position = c->AnchoredPosition();
    if (!dragging_ && dt > 0) {
        Vec2 offset = Offset({});
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&velocity_.x, &velocity_.y};
        float off[2] = {offset.x, offset.y};
        for (int a = 0; a < 2; ++a) {
            // Springing back goes before inertia, and each axis decides for itself.
            if (movementType == MovementType::Elastic && off[a] != 0) {
                *pos[a] = SmoothDamp(*pos[a], *pos[a] + off[a], *vel[a], elasticity, dt);
                if (std::fabs(*vel[a]) < 1)
                    *vel[a] = 0;
            } else if (inertia) {
                *vel[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(*vel[a]) < 1)
                    *vel[a] = 0;
                *pos[a] += *vel[a] * dt;
            } else {
                *vel[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position = position + Offset(position - c->AnchoredPosition());
        SetContentPosition(position);
    }
    Vec2 now = c->AnchoredPosition();
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        Vec2 v = (now - previous_) * (1 / dt);
        // Smooths the measured speed so one uneven frame doesn't decide the throw. A frame of 0.02
        // s closes 20% of the gap; from 0.1 s on the new speed replaces the old.
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
    }
    // Compares with the last frame, so moves made by other code are reported too. The first frame
    // only records the position.
    if (hasPrevious_ && !(now == previous_))
        OnValueChanged.Invoke(NormalizedPosition());
    // Stores the position read before the event, so a move made by a listener is reported next
    // frame.
    previous_ = now;
    hasPrevious_ = true;
}

// 0 shows the left or bottom end of the content and 1 the right or top end. An axis whose content
// fits in the view gives 0.
Vec2 ScrollRect::NormalizedPosition() const {
    Bounds view = ViewBounds(), content = ContentBounds();
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        float room = (cmax - cmin) - (vmax - vmin);
        return room <= 0 ? 0.0f : (vmin - cmin) / room;
    };
    return {axis(content.min.x, content.max.x, view.min.x, view.max.x),
            axis(content.min.y, content.max.y, view.min.y, view.max.y)};
}

// The inverse of NormalizedPosition. With a view from 0 to 100 and content 300 high, 0.25 puts the
// content's bottom at -50. Axes without room to scroll stay put.
void ScrollRect::SetNormalizedPosition(Vec2 n) {
    if (!content_)
        return;
    Bounds view = ViewBounds(), content = ContentBounds();
    Vec2 delta{};
    float roomX = (content.max.x - content.min.x) - (view.max.x - view.min.x);
    float roomY = (content.max.y - content.min.y) - (view.max.y - view.min.y);
    if (roomX > 0)
        delta.x = (view.min.x - n.x * roomX) - content.min.x;
    if (roomY > 0)
        delta.y = (view.min.y - n.y * roomY) - content.min.y;
    SetContentPosition(content_->AnchoredPosition() + delta);
    // Stops leftover inertia from carrying the content away from the position just set.
    velocity_ = {};
}

}  // namespace Korvane::Engine
