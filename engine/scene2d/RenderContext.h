#pragma once
#include "engine/core/Math.h"
#include "engine/render/Geometry.h"
#include "engine/render/Renderer.h"

namespace Korvane::Engine {

class Presentation;

inline Affine2 ToAffine2(const Affine2D& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// What a renderer component draws with: the output and the map from world units to its pixels.
struct RenderContext {
    IRenderer& out;
    Affine2 worldToScreen;
    float time = 0;  // seconds of scaled time, for animated materials
    Presentation* presentation = nullptr;
};

}  // namespace Korvane::Engine
