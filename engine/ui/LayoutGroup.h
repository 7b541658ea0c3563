#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/text/TextRenderer.h"

namespace Korvane::Engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Overrides the size a layout group gives a child, or takes the child out of the layout.
class LayoutElement : public Component {
public:
    float preferredWidth = -1, preferredHeight = -1;  // below 0: the child's own size
    bool ignoreLayout = false;
};

// Arranges the active children of its object in the layout pass, before they lay themselves out.
// With FitContent the group's own size along its axis becomes what its children need (a scroll
// list's content).
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAlignment childAlignment = TextAlignment::UpperLeft;
    bool fitContent = false;

    virtual void Arrange(RectTransform& self) = 0;

protected:
    // Places a child's rectangle with its top-left corner at (x, -y) from the group's top-left.
    static void Place(RectTransform& child, float x, float y, float w, float h);
    static Vec2 ChildSize(RectTransform& child);
    static bool TakesPart(RectTransform& child);
};

// A row (horizontal) or a column (vertical) of children with spacing; optionally stretching the
// children across the group (controlChildWidth / controlChildHeight).
class LinearLayoutGroup : public LayoutGroup {
public:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
    float spacing = 0;
    bool controlChildWidth = false, controlChildHeight = false;
    void Arrange(RectTransform& self) override;

private:
    bool vertical_;
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Cells of one size in rows, filled left to right and top to bottom; the column count is fixed or
// as many as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int fixedColumnCount = 0;  // 0: as many as fit in the width
    void Arrange(RectTransform& self) override;
    int Columns(const RectTransform& self) const;
};

}  // namespace Korvane::Engine
