/*
 * Converts between world units and output pixels through one orthographic matrix, and shakes the
 * view by shifting the centre of that matrix. A camera is registered with the presentation while
 * it is enabled. The shake component writes a random offset into the camera on its own object
 * during Update; as WorldToScreen reads it, point conversions follow the shake just as drawing
 * does.
 */
#include "engine/scene2d/Camera.h"

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::Engine {

Affine2 Camera::WorldToScreen(int width, int height) const {
    // Pixels per world unit: size 5 on an output 1080 high gives 108.
    float k = height / (2.0f * size_);
    Vec3 p = GetTransform().Position();
    float cx = p.x + shake_.x, cy = p.y + shake_.y;
    // The view centre lands on the middle of the output; the negative y factor turns world up into
    // screen down.
    return {k, 0, 0, -k, width * 0.5f - k * cx, height * 0.5f + k * cy};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Presentation* p = Presentation::Of(GetEngine());
    // Without a presentation a 1 x 1 output is assumed, which keeps the matrix invertible.
    int w = p ? p->Renderer().Width() : 1, h = p ? p->Renderer().Height() : 1;
    Vec2 world = WorldToScreen(w, h).Inverse().Apply(screen);
    return {world.x, world.y, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    Presentation* p = Presentation::Of(GetEngine());
    int w = p ? p->Renderer().Width() : 1, h = p ? p->Renderer().Height() : 1;
    return WorldToScreen(w, h).Apply(world.XY());
}

void Camera::OnEnable() {
    if (Presentation* p = Presentation::Of(GetEngine()))
        p->Register(this);
}

void Camera::OnDisable() {
    if (Presentation* p = Presentation::Of(GetEngine()))
        p->Unregister(this);
}

void CameraShake::Awake() {
    for (CameraShake* other : GetEngine().FindObjectsOfType<CameraShake>(true)) {
        if (other != this && other->IsAlive()) {
            GetEngine().Destroy(this);
            return;
        }
    }
}

void CameraShake::Shake(ShakeIntensity intensity) {
    switch (intensity) {
        case ShakeIntensity::Tiny:
            Shake(0.05f, 0.2f);
            break;
        case ShakeIntensity::Normal:
            Shake(0.15f, 0.35f);
            break;
        case ShakeIntensity::Intense:
            Shake(0.35f, 0.6f);
            break;
    }
}

void CameraShake::Shake(float amplitude, float seconds) {
    // Also keeps duration_ above zero for the division in Update.
    if (seconds <= 0 || amplitude <= 0)
        return;
    // A stronger shake replaces a weaker one still running; a weaker one does not cut a strong one short.
    if (left_ > 0 && amplitude * left_ / duration_ > amplitude)
        return;
    amplitude_ = amplitude;
    duration_ = left_ = seconds;
}

void CameraShake::Update() {
    Camera* camera = GetComponent<Camera>();
    if (!camera)
        return;
    if (left_ <= 0) {
        camera->SetShakeOffset({});
        return;
    }
    left_ -= GetEngine().Time().DeltaTime();
    // Fades linearly: amplitude 0.35 over 0.6 s with 0.3 s left gives 0.175. The last step gives
    // zero, so the view ends centred.
    float strength = left_ > 0 ? amplitude_ * left_ / duration_ : 0;
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    camera->SetShakeOffset({d(random_) * strength, d(random_) * strength});
}

void CameraShake::OnDisable() {
    // Update no longer runs while disabled, so the last offset would otherwise stay on the camera.
    if (Camera* camera = GetComponent<Camera>())
        camera->SetShakeOffset({});
    left_ = 0;
}

}  // namespace Korvane::Engine
