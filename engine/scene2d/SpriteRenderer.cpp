/*
 * Draws sprites and masks as textured quads by chaining three maps: sprite pixels to local units,
 * local to world, and world to screen. SpritePixelToLocal supplies the first for both classes, so
 * a mask lines up with an unflipped sprite on the same transform. Invalid sprites issue no draw
 * command.
 */
#include "engine/scene2d/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShownScale.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

Affine2 SpritePixelToLocal(const Sprite& s, bool flipX, bool flipY) {
    float p = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    // With 200x100 pixels, 100 per unit and a centred pivot, pixel (0,0) maps to (-1, 0.5) and
    // (200,100) to (1, -0.5). A flip negates both scale and offset, mirroring about the pivot.
    float w = static_cast<float>(s.rect.w), h = static_cast<float>(s.rect.h);
    // u grows right, v grows down; local y grows up; the pivot sits at the local origin.
    return {fx / p, 0, 0, -fy / p, -fx * s.pivot.x * w / p, fy * (h - s.pivot.y * h) / p};
}

Affine2 SpriteRenderer::PixelToWorld() const {
    if (!sprite_)
        return {};
    return ToAffine2(GetTransform().LocalToWorld()) * SpritePixelToLocal(*sprite_, flipX_, flipY_);
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (!sprite_ || !sprite_->Valid() || color_.a <= 0)
        return;
    const Affine2 localToScreen = context.worldToScreen * ToAffine2(GetTransform().LocalToWorld());
    SpritePtr shown = sprite_;
    if (sprite_->sizes) {
        // Vector art from a copy rasterised near the size it covers on the (render-scaled) surface.
        const Affine2 m = localToScreen * SpritePixelToLocal(*sprite_, false, false);
        // Column lengths give screen pixels per sprite pixel on each axis; flips are left out
        // because they change only signs.
        const float scale = ShownScale(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
        shown = SpriteForShownScale(sprite_, scale * context.out.DrawScale());
    }
    DrawCommand cmd;
    cmd.texture = shown->texture.get();
    cmd.source = shown->rect;
    // Built from the chosen copy, whose rect may differ from the original's.
    cmd.transform = localToScreen * SpritePixelToLocal(*shown, flipX_, flipY_);
    cmd.tint = color_;
    cmd.material = GetMaterial().get();
    cmd.mask = mask_;
    cmd.time = context.time;
    context.out.Draw(cmd);
}

void SpriteMask::DrawMask(RenderContext& context) {
    if (!sprite_ || !sprite_->Valid())
        return;
    DrawCommand cmd;
    cmd.texture = sprite_->texture.get();
    cmd.source = sprite_->rect;
    cmd.transform = context.worldToScreen * ToAffine2(GetTransform().LocalToWorld()) *
                    SpritePixelToLocal(*sprite_, false, false);
    cmd.writeMask = true;
    cmd.maskAlphaCutoff = cutoff_;
    context.out.Draw(cmd);
}

}  // namespace Korvane::Engine
