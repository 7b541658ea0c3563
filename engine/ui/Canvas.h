#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Korvane::Engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a UI tree. A screen-space canvas covers the output, one canvas unit being
// ScaleFactor() pixels, and draws over the world. A world-space canvas is placed by its transform
// in world units and sorts among the world's renderers. A canvas inside another canvas draws with
// its parent unless it overrides the sorting, in which case it is sorted on its own.
// A disabled canvas draws nothing and receives no pointer events.
class Canvas : public Component {
public:
    CanvasRenderMode RenderMode() const { return mode_; }
    void SetRenderMode(CanvasRenderMode mode) { mode_ = mode; }
    const std::string& SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(std::string layer) { sortingLayer_ = std::move(layer); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s > 0.01f ? s : 0.01f; }
    // A canvas that sorts on its own: a root canvas or one overriding its sorting.
    bool IsSortingRoot() const;
    // The canvas this one draws with (itself when it is a sorting root).
    Canvas* SortingRoot();

private:
    CanvasRenderMode mode_ = CanvasRenderMode::ScreenSpaceOverlay;
    std::string sortingLayer_ = "Default";
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
};

// Fades and gates a UI subtree: alpha multiplies every graphic below; not interactable makes every
// selectable below refuse input; not blocking raycasts makes the graphics below invisible to pointers.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // Groups below this one stop looking further up when set.
    bool IgnoreParentGroups() const { return ignoreParents_; }
    void SetIgnoreParentGroups(bool on) { ignoreParents_ = on; }

private:
    float alpha_ = 1;
    bool interactable_ = true, blocksRaycasts_ = true, ignoreParents_ = false;
};

// Clips the UI below it to its own rectangle (the viewport of a scroll view).
class RectMask : public Component {};

}  // namespace Korvane::Engine
