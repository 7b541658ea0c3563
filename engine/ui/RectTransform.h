#pragma once
#include "engine/core/Math.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

// The rectangle of a UI object inside its parent's rectangle. Anchors are shares of the parent
// rectangle; the pivot is a share of the own rectangle; the anchored position places the pivot
// relative to the anchor reference point; the size delta is the size beyond the anchors' span.
// The layout pass (each frame, before drawing and raycasting) writes the object's transform
// position from these, so rotation and scale of the transform apply to UI as to sprites.
class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    // Anchors stretched over the whole parent with no margin.
    void Stretch() {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {};
        anchoredPosition_ = {};
    }

    // The rectangle in the object's local space (y up, the pivot at the origin), as of the last layout.
    RectF Rect() const;
    Vec2 Size() const { return size_; }
    // Computes size and position from the parent's size (canvas units) and writes the transform.
    void Layout(Vec2 parentSize, Vec2 parentPivot);
    // For the canvas root, whose size comes from the screen.
    void SetComputedSize(Vec2 size) { size_ = size; }

private:
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
    Vec2 size_{100, 100};
};

}  // namespace Korvane::Engine
