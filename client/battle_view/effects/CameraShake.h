#pragma once
// The battle camera's shake: three authored tween animations of the camera, restarted by their
// ids. The first shake of a scene is the instance; a later one removes itself.

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

class CameraShake final : public Engine::Component {
public:
    enum class ShakeIntensity : int { Tiny = 0, Normal = 1, Intense = 2 };

    // The animations (their tweens carry the ids below).
    Engine::Ref<Engine::TweenSet> TinyShake, NormalShake, IntenseShake;

    static constexpr const char* kTinyId = "Shake_Tiny";
    static constexpr const char* kNormalId = "Shake_Normal";
    static constexpr const char* kIntenseId = "Shake_Intense";

    void ShakeCamera(ShakeIntensity intensity);

    // The scene's instance (null: none, or it is gone).
    static CameraShake* instance() { return instance_.Get(); }
    // Shakes through the instance; nothing without one.
    static void Shake(ShakeIntensity intensity);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<CameraShake> instance_;
};

// The default look: a shake component on the camera's object with three animations that move the
// camera's drawing offset (amplitudes and durations grow with the intensity).
CameraShake& DressCameraShake(Engine::GameObject& cameraObject);

}  // namespace Korvane::CxClient
