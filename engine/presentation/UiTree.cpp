/*
 * Turns the canvas trees into sized rectangles and then into a flat list of graphics in drawing
 * order. SortedCanvases splits the sorting canvases into world and overlay groups, LayoutCanvas
 * sizes a tree from its outermost canvas down, and CollectCanvas walks one canvas and records each
 * graphic with its screen transform, opacity, clip and raycast flag. Layout has to come before
 * collecting, because the walk reads the rectangles. No state is kept here between calls; sizes
 * live in the RectTransforms.
 */
#include "engine/presentation/UiTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine {
namespace {

// Sizes run from parent to child. A node without a RectTransform hands its parent's size and pivot
// on unchanged, and an inactive node ends the descent.
void LayoutNode(GameObject& node, Vec2 parentSize, Vec2 parentPivot) {
    if (!node.ActiveSelf())
        return;
    RectTransform* rt = node.GetComponent<RectTransform>();
    if (rt) {
        rt->Layout(parentSize, parentPivot);
        // The group needs this node's final size, and has to arrange before the children are laid
        // out below.
        if (LayoutGroup* group = node.GetComponent<LayoutGroup>(); group && group->Enabled())
            group->Arrange(*rt);
        parentSize = rt->Size();
        parentPivot = rt->Pivot();
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        LayoutNode(node.ChildAt(i), parentSize, parentPivot);
}

Affine2 CanvasToScreen(Presentation& p, Canvas& canvas) {
    if (canvas.RenderMode() == CanvasRenderMode::WorldSpace) {
        Camera* cam = p.MainCamera();
        if (!cam)
            return {};
        return cam->WorldToScreen(p.Renderer().Width(), p.Renderer().Height());
    }
    // Canvas units have y up and the screen has y down, hence the negative scale and the shift by
    // the height. With scale 2 and height 1080, canvas point (100, 50) lands at (200, 980).
    float s = canvas.ScaleFactor();
    return Affine2{s, 0, 0, -s, 0, static_cast<float>(p.Renderer().Height())} *
           ToAffine2(canvas.GetTransform().WorldToLocal());
}

// Alpha, clip and blocks are passed by value, so what one branch changes does not reach its
// siblings. A parent is recorded before its children, which are therefore drawn over it.
struct Walk {
    Presentation& p;
    Canvas& root;
    Affine2 toScreen;
    std::vector<UiItem>& out;

    void Visit(GameObject& node, float alpha, RectI clip, bool blocks, bool isRoot) {
        if (!node.ActiveInHierarchy())
            return;
        if (!isRoot) {
            if (Canvas* c = node.GetComponent<Canvas>()) {
                if (c->IsSortingRoot() || !c->Enabled())
                    return;  // drawn on its own, or hidden
            }
        }
        if (CanvasGroup* g = node.GetComponent<CanvasGroup>(); g && g->Enabled()) {
            // A group of 0.5 inside a group of 0.5 gives 0.25; if the inner one ignores its
            // parents it stays at 0.5.
            alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
            blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : blocks && g->BlocksRaycasts();
        }
        Affine2 m = toScreen * ToAffine2(node.GetTransform().LocalToWorld());
        if (Graphic* graphic = node.GetComponent<Graphic>(); graphic && graphic->Enabled())
            out.push_back({Ref<Graphic>(graphic), m, alpha, clip, blocks});
        // Comes after the push, so the mask's own graphic keeps the outer clip and just the
        // children are narrowed. Clips are upright rectangles, so a rotated mask clips to its
        // bounding box.
        if (RectMask* mask = node.GetComponent<RectMask>(); mask && mask->Enabled()) {
            if (RectTransform* rt = node.GetComponent<RectTransform>())
                clip = clip.Intersect(m.Bounds(rt->Rect()).Rounded());
        }
        for (size_t i = 0; i < node.ChildCount(); ++i)
            Visit(node.ChildAt(i), alpha, clip, blocks, false);
    }
};

}  // namespace

void SortedCanvases(Presentation& p, std::vector<CanvasEntry>& world, std::vector<CanvasEntry>& overlay) {
    world.clear();
    overlay.clear();
    size_t index = 0;
    for (Canvas* c : p.Engine().FindObjectsOfType<Canvas>()) {
        ++index;
        if (!c->Enabled() || !c->IsSortingRoot())
            continue;
        Canvas* base = c;
        // The search begins at the parent so that it cannot find c itself. A nested sorting canvas
        // goes into the group of the canvas it sits in, whatever its own render mode says.
        if (c->GetGameObject().Parent())
            if (Canvas* up = c->GetGameObject().Parent()->GetComponentInParent<Canvas>())
                base = up->SortingRoot();
        CanvasEntry e{c, p.Layers().Rank(c->SortingLayer()), c->SortingOrder(), index};
        (base->RenderMode() == CanvasRenderMode::WorldSpace ? world : overlay).push_back(e);
    }
    auto less = [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.layerRank != b.layerRank)
            return a.layerRank < b.layerRank;
        if (a.order != b.order)
            return a.order < b.order;
        return a.hierarchy < b.hierarchy;
    };
    std::stable_sort(world.begin(), world.end(), less);
    std::stable_sort(overlay.begin(), overlay.end(), less);
}

void LayoutCanvas(Presentation& p, Canvas& canvas) {
    GameObject& node = canvas.GetGameObject();
    RectTransform* rt = node.GetComponent<RectTransform>();
    if (!rt)
        return;
    bool nested = node.Parent() && node.Parent()->GetComponentInParent<Canvas>();
    if (nested)
        return;  // laid out with its parent canvas
    Vec2 size = rt->SizeDelta();
    Vec2 pivot = rt->Pivot();
    if (canvas.RenderMode() == CanvasRenderMode::ScreenSpaceOverlay) {
        // The root is measured in canvas units: 1920 pixels at scale 2 make it 960 wide. A
        // world-space canvas keeps its own size and pivot.
        size = {p.Renderer().Width() / canvas.ScaleFactor(), p.Renderer().Height() / canvas.ScaleFactor()};
        pivot = {0, 0};
        rt->SetPivot(pivot);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
    }
    rt->SetComputedSize(size);
    if (LayoutGroup* group = node.GetComponent<LayoutGroup>(); group && group->Enabled())
        group->Arrange(*rt);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        LayoutNode(node.ChildAt(i), rt->Size(), pivot);
}

void CollectCanvas(Presentation& p, Canvas& canvas, std::vector<UiItem>& out) {
    // A nested sorting canvas maps through the outermost canvas of its tree.
    Canvas* outer = &canvas;
    // Climbs until no canvas is left above, so outer ends as the topmost one.
    for (Canvas* c = &canvas; c;) {
        outer = c;
        GameObject* parent = c->GetGameObject().Parent();
        c = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    }
    Walk walk{p, canvas, CanvasToScreen(p, *outer), out};
    // Starts with a clip that is practically unbounded. INT_MIN is halved so that adding INT_MAX
    // still fits an int: -1073741824 + 2147483647 = 1073741823.
    walk.Visit(canvas.GetGameObject(), 1, RectI{INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX}, true, true);
}

Affine2 UiLocalToScreen(Presentation& p, const GameObject& object) {
    Canvas* outer = nullptr;
    // Does not stop at the first canvas found: the topmost one wins, as in CollectCanvas, so both
    // give the same transform.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>())
            outer = c;
    Affine2 local = ToAffine2(object.GetTransform().LocalToWorld());
    return outer ? CanvasToScreen(p, *outer) * local : local;
}

std::vector<UiItem> CollectUi(Presentation& p) {
    std::vector<CanvasEntry> world, overlay;
    SortedCanvases(p, world, overlay);
    std::vector<UiItem> items;
    for (auto* list : {&world, &overlay}) {
        // The whole group is laid out before anything is collected, because a nested canvas gets
        // its layout from its parent canvas, which may sort after it.
        for (const CanvasEntry& e : *list)
            LayoutCanvas(p, *e.canvas);
        for (const CanvasEntry& e : *list)
            CollectCanvas(p, *e.canvas, items);
    }
    return items;
}

}  // namespace Korvane::Engine
