#pragma once
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene2d/RendererComponent.h"

namespace Korvane::Engine {

// A polyline of quads: width and colour run from the start to the end of the line. A sprite, when
// set, is stretched along each segment (the laser beams); otherwise the line is solid.
class LineRenderer : public RendererComponent {
public:
    void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    const std::vector<Vec3>& Positions() const { return points_; }
    void SetPosition(size_t index, Vec3 p) {
        if (index < points_.size())
            points_[index] = p;
    }
    size_t PositionCount() const { return points_.size(); }
    void SetPositionCount(size_t n) { points_.resize(n); }
    // World space (true) or the object's local space.
    bool UseWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool on) { worldSpace_ = on; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    void Draw(RenderContext& context) override;

private:
    std::vector<Vec3> points_;
    bool worldSpace_ = true;
    float startWidth_ = 0.1f, endWidth_ = 0.1f;
    Color startColor_ = Color::White(), endColor_ = Color::White();
    SpritePtr sprite_;
};

}  // namespace Korvane::Engine
