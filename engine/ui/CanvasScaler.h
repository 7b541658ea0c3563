#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

// Scales the screen-space canvas on its object so that a layout made for the reference resolution
// fits the output whatever its size: one canvas unit is min(width / ref.x, height / ref.y) pixels,
// followed every frame (the output can change with the window or the render scale).
class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{960, 540};

    // The scale for an output of that size (1 for an empty output or reference).
    static float FitScale(Vec2 reference, int width, int height);

protected:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace Korvane::Engine
