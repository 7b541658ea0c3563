#pragma once
#include "engine/render/DrawCommand.h"
#include "engine/render/Sprite.h"
#include "engine/scene2d/RendererComponent.h"

namespace Korvane::Engine {

class SpriteRenderer : public RendererComponent {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite) : sprite_(std::move(sprite)) {}

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    MaskInteraction GetMaskInteraction() const { return mask_; }
    void SetMaskInteraction(MaskInteraction m) { mask_ = m; }

    void Draw(RenderContext& context) override;
    // The quad of the sprite in world space, for tests and picking.
    Affine2 PixelToWorld() const;

private:
    SpritePtr sprite_;
    Color color_ = Color::White();
    bool flipX_ = false, flipY_ = false;
    MaskInteraction mask_ = MaskInteraction::None;
};

// Marks where sprites with a mask interaction are visible (the sockets' masks of the battle views).
// Every enabled mask of the frame takes part; its opaque pixels (alpha above the cutoff) count.
class SpriteMask : public Component {
public:
    explicit SpriteMask(SpritePtr sprite = nullptr) : sprite_(std::move(sprite)) {}
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    float AlphaCutoff() const { return cutoff_; }
    void SetAlphaCutoff(float c) { cutoff_ = c; }
    void DrawMask(RenderContext& context);

private:
    SpritePtr sprite_;
    float cutoff_ = 0.2f;
};

// Pixel-space to sprite-local map shared by the sprite renderer and the mask.
Affine2 SpritePixelToLocal(const Sprite& sprite, bool flipX, bool flipY);

}  // namespace Korvane::Engine
