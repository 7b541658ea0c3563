#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Geometry.h"

namespace Korvane::Engine {

class Presentation;
class Canvas;
class Graphic;

// One graphic as the UI draws it this frame, back to front.
struct UiItem {
    Ref<Graphic> graphic;
    Affine2 localToScreen;
    float alpha = 1;
    RectI clip;
    bool raycastable = true;
};

struct CanvasEntry {
    Canvas* canvas = nullptr;
    int layerRank = 0;
    int order = 0;
    size_t hierarchy = 0;  // scene order, for ties
};

// The sorting-root canvases that draw this frame, each group sorted by layer, order, hierarchy.
void SortedCanvases(Presentation& p, std::vector<CanvasEntry>& world, std::vector<CanvasEntry>& overlay);
// Lays out a canvas's tree (rect transforms and layout groups) for the current output size.
void LayoutCanvas(Presentation& p, Canvas& canvas);
// The graphics of one canvas (nested sorting canvases excluded), in draw order.
void CollectCanvas(Presentation& p, Canvas& canvas, std::vector<UiItem>& out);
// The map from a UI object's local space to output pixels (through its outermost canvas).
Affine2 UiLocalToScreen(Presentation& p, const class GameObject& object);
// Every canvas laid out and collected: world-space canvases first, then the screen overlays.
std::vector<UiItem> CollectUi(Presentation& p);

}  // namespace Korvane::Engine
