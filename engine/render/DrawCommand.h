#pragma once
#include <climits>

#include "engine/render/Color.h"
#include "engine/render/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"

namespace Korvane::Engine {

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal Left/Right, Vertical Bottom/Top, Radial360 from Bottom/Right/Top/Left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

struct ImageFill {
    FillMethod method = FillMethod::None;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1;
    bool clockwise = true;
};

// One textured (or solid) quad for the rasteriser. `transform` maps the quad's local pixels
// (u to the right, v downward, 0..source.w x 0..source.h) to target pixels.
struct DrawCommand {
    const Image* texture = nullptr;  // null draws a solid quad of source.w x source.h
    RectI source;
    Affine2 transform;
    Color tint = Color::White();
    const Material* material = nullptr;  // null = default look, alpha blended
    RectI clip{INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX};
    MaskInteraction mask = MaskInteraction::None;
    ImageFill fill;
    bool writeMask = false;  // a sprite mask: marks its opaque pixels in the mask buffer, draws nothing
    float maskAlphaCutoff = 0.2f;
    float time = 0;  // seconds, for animated materials
};

}  // namespace Korvane::Engine
