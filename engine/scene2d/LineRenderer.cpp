/*
 * Draws a polyline as separate quads, one for each segment long enough to have a direction. Width
 * and colour are taken once per segment, at its middle, so they change in steps along the line,
 * and corners are not joined.
 */
#include "engine/scene2d/LineRenderer.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

void LineRenderer::Draw(RenderContext& context) {
    if (points_.size() < 2)
        return;
    Affine2 toWorld = worldSpace_ ? Affine2{} : ToAffine2(GetTransform().LocalToWorld());
    const size_t segments = points_.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        Vec2 a = toWorld.Apply(points_[i].XY()), b = toWorld.Apply(points_[i + 1].XY());
        Vec2 d = b - a;
        float length = d.Length();
        // Too short to divide by its length below. It still counts in `segments`, so the others
        // keep their width and colour.
        if (length <= 1e-6f)
            continue;
        // Two segments get 0.25 and 0.75.
        float t = (i + 0.5f) / segments;
        float width = startWidth_ + (endWidth_ - startWidth_) * t;
        Color color = Color::Lerp(startColor_, endColor_, t);
        DrawCommand cmd;
        // A nominal size for the solid quad; sx and sy divide it out again.
        int sw = 64, sh = 8;
        if (sprite_ && sprite_->Valid()) {
            cmd.texture = sprite_->texture.get();
            cmd.source = sprite_->rect;
            sw = sprite_->rect.w;
            sh = sprite_->rect.h;
        } else {
            cmd.source = {0, 0, sw, sh};
        }
        // Source pixels to a segment-aligned quad: x along the segment, y across it, centred.
        Vec2 along = d * (1.0f / length), across{-along.y, along.x};
        // World units per source pixel: a segment 2 long with a 64 pixel source gives 1/32.
        float sx = length / sw, sy = width / sh;
        Affine2 quad{along.x * sx,
                     along.y * sx,
                     -across.x * sy,
                     -across.y * sy,
                     a.x + across.x * width * 0.5f,
                     a.y + across.y * width * 0.5f};
        cmd.transform = context.worldToScreen * quad;
        cmd.tint = color;
        cmd.material = GetMaterial().get();
        cmd.time = context.time;
        context.out.Draw(cmd);
    }
}

}  // namespace Korvane::Engine
