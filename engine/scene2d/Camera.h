#pragma once
#include <random>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

// An orthographic camera looking down the view axis from its object's position. The orthographic
// size is half the view height in world units; the width follows the output's aspect.
class Camera : public Component {
public:
    float OrthographicSize() const { return size_; }
    void SetOrthographicSize(float size) { size_ = size > 0.001f ? size : 0.001f; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    // Cameras draw by ascending depth; the first clears to its background.
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    // Added to the position while drawing (camera shake).
    Vec2 ShakeOffset() const { return shake_; }
    void SetShakeOffset(Vec2 offset) { shake_ = offset; }

    // World units to output pixels for an output of width x height (origin top-left, y down).
    Affine2 WorldToScreen(int width, int height) const;
    // On the presentation's output.
    Vec3 ScreenToWorldPoint(Vec2 screenPixels) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float size_ = 5;
    Color background_ = {0.08f, 0.1f, 0.14f, 1};
    int depth_ = 0;
    Vec2 shake_;
};

enum class ShakeIntensity { Tiny, Normal, Intense };

// Shakes the camera on the same object: a random offset that fades over the shake's duration.
// The first shake component of a scene is the instance; later ones remove themselves.
class CameraShake : public Component {
public:
    void Shake(ShakeIntensity intensity);
    void Shake(float amplitude, float seconds);
    bool IsShaking() const { return left_ > 0; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float amplitude_ = 0, duration_ = 0, left_ = 0;
    std::minstd_rand random_{12345};
};

}  // namespace Korvane::Engine
