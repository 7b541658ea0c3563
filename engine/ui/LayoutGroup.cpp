/*
 * Arranges the children of a UI object in a row, a column or a grid. An Arrange call collects the
 * children that take part, works out their sizes, optionally resizes the group to fit them, then
 * shares out the space left over by the alignment and writes each child's anchors, size delta and
 * anchored position. The children's transforms aren't touched here, so their own layout has to run
 * afterwards for the result to show.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine {
namespace {

// Keeps the sibling order, which is the order of placement. Inactive children, children without a
// RectTransform and those that ignore layout take up neither space nor spacing.
std::vector<RectTransform*> Children(RectTransform& self) {
    std::vector<RectTransform*> out;
    GameObject& o = self.GetGameObject();
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        GameObject& c = o.ChildAt(i);
        if (!c.ActiveSelf())
            continue;
        RectTransform* rt = c.GetComponent<RectTransform>();
        if (!rt)
            continue;
        if (LayoutElement* e = c.GetComponent<LayoutElement>(); e && e->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

float AlignShare(TextAlignment a, bool horizontal) {
    int v = static_cast<int>(a);
    int k = horizontal ? v % 3 : v / 3;
    return k * 0.5f;
}

// Changes the own size along one axis (the group fits its content) and lays itself out again.
void FitOwnSize(RectTransform& self, bool vertical, float needed) {
    Vec2 size = self.Size(), delta = self.SizeDelta();
    if (vertical)
        delta.y += needed - size.y;
    else
        delta.x += needed - size.x;
    // The size delta is what later layouts compute the size from; the computed size is set as well
    // so that Size() is right for the rest of this Arrange. With size 300, delta 100 and 350
    // needed, the delta becomes 150.
    self.SetSizeDelta(delta);
    self.SetComputedSize(vertical ? Vec2{size.x, needed} : Vec2{needed, size.y});
}

}  // namespace

bool LayoutGroup::TakesPart(RectTransform& child) {
    LayoutElement* e = child.GetComponent<LayoutElement>();
    return !(e && e->ignoreLayout);
}

// Starts from the size delta, not the computed size. Place writes the size delta, so a stretched
// or preferred size becomes the child's own size for the next pass.
Vec2 LayoutGroup::ChildSize(RectTransform& child) {
    Vec2 s{child.SizeDelta().x, child.SizeDelta().y};
    if (LayoutElement* e = child.GetComponent<LayoutElement>()) {
        if (e->preferredWidth >= 0)
            s.x = e->preferredWidth;
        if (e->preferredHeight >= 0)
            s.y = e->preferredHeight;
    }
    return s;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({w, h});
    Vec2 pivot = child.Pivot();
    // With both anchors at the parent's top-left corner and y pointing up, going down is negative.
    // A 100 by 40 child with a centred pivot at x 10, y 20 gets (60, -40).
    child.SetAnchoredPosition({x + pivot.x * w, -(y + (1 - pivot.y) * h)});
}

void LinearLayoutGroup::Arrange(RectTransform& self) {
    std::vector<RectTransform*> kids = Children(self);
    Vec2 size = self.Size();
    float innerW = size.x - padding.left - padding.right, innerH = size.y - padding.top - padding.bottom;
    float total = 0;
    std::vector<Vec2> sizes;
    for (RectTransform* k : kids) {
        Vec2 s = ChildSize(*k);
        // Stretching works only across the group's axis and then overrides a preferred size; along
        // the axis the flag changes nothing.
        if (controlChildWidth)
            s.x = vertical_ ? innerW : s.x;
        if (controlChildHeight)
            s.y = vertical_ ? s.y : innerH;
        sizes.push_back(s);
        total += vertical_ ? s.y : s.x;
    }
    // The check for no children matters because size() - 1 is unsigned and would wrap.
    if (!kids.empty())
        total += spacing * static_cast<float>(kids.size() - 1);
    if (fitContent) {
        FitOwnSize(self, vertical_,
                   total + (vertical_ ? padding.top + padding.bottom : padding.left + padding.right));
        size = self.Size();
        innerW = size.x - padding.left - padding.right;
        innerH = size.y - padding.top - padding.bottom;
    }
    // The free space goes before the first child: 200 inside, 140 needed and middle alignment
    // start at 30. Children that need more than there is make this negative, so centred ones
    // overflow both ends equally.
    float cursor = (vertical_ ? innerH - total : innerW - total) * AlignShare(childAlignment, !vertical_);
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = sizes[i];
        float x, y;
        if (vertical_) {
            x = padding.left + (innerW - s.x) * AlignShare(childAlignment, true);
            y = padding.top + cursor;
            cursor += s.y + spacing;
        } else {
            x = padding.left + cursor;
            y = padding.top + (innerH - s.y) * AlignShare(childAlignment, false);
            cursor += s.x + spacing;
        }
        Place(*kids[i], x, y, s.x, s.y);
    }
}

int GridLayoutGroup::Columns(const RectTransform& self) const {
    if (fixedColumnCount > 0)
        return fixedColumnCount;
    float inner = self.Size().x - padding.left - padding.right;
    // Each column but the last brings a gap, so one spacing is added to the width before dividing:
    // (320 + 10) / (100 + 10) gives 3 columns.
    int n = static_cast<int>((inner + spacing.x) / (cellSize.x + spacing.x));
    return std::max(1, n);
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    std::vector<RectTransform*> kids = Children(self);
    int columns = Columns(self);
    // Rounds up, so 7 children in 3 columns take 3 rows.
    int rows = kids.empty() ? 0 : (static_cast<int>(kids.size()) + columns - 1) / columns;
    float needH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // Only the height is fitted, so the column count worked out from the width still holds.
    if (fitContent)
        FitOwnSize(self, true, needH + padding.top + padding.bottom);
    Vec2 size = self.Size();
    // With fewer children than columns, only the occupied columns are aligned as a block. A partly
    // filled last row still starts at the block's left edge.
    int used = std::min(columns, static_cast<int>(kids.size()));
    float needW = used * cellSize.x + std::max(0, used - 1) * spacing.x;
    float innerW = size.x - padding.left - padding.right, innerH = size.y - padding.top - padding.bottom;
    float x0 = padding.left + (innerW - needW) * AlignShare(childAlignment, true);
    float y0 = padding.top + (innerH - needH) * AlignShare(childAlignment, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        Place(*kids[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x,
              cellSize.y);
    }
}

}  // namespace Korvane::Engine
