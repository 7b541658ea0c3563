/*
 * Shakes the battle camera at one of three strengths. DressCameraShake builds the three tween sets
 * and then the component that holds them; the static Shake finds that component through instance_,
 * and ShakeCamera restarts the matching set by its id. The animations write the camera's drawing
 * offset and not its transform.
 */
#include "client/battle_view/effects/CameraShake.h"

#include <cmath>
#include <numbers>

namespace Korvane::CxClient {

using Engine::Ref;
using Engine::TweenSet;

void CameraShake::Awake() {
    // A reference to a destroyed instance tests false, so a later scene's shake can take the
    // place.
    if (instance_ && instance_.Get() != this) {
        // Removes this component only; the camera object stays.
        GetEngine().Destroy(this);
        return;
    }
    instance_ = Ref<CameraShake>(this);
}

void CameraShake::OnDestroy() {
    // A duplicate removed by Awake must leave the first instance registered.
    if (instance_.Get() == this)
        instance_ = {};
}

void CameraShake::ShakeCamera(ShakeIntensity intensity) {
    switch (intensity) {
        case ShakeIntensity::Tiny:
            if (TinyShake)
                TinyShake->Restart(kTinyId);
            break;
        case ShakeIntensity::Normal:
            if (NormalShake)
                NormalShake->Restart(kNormalId);
            break;
        case ShakeIntensity::Intense:
            if (IntenseShake)
                IntenseShake->Restart(kIntenseId);
            break;
    }
}

void CameraShake::Shake(ShakeIntensity intensity) {
    if (CameraShake* shake = instance())
        shake->ShakeCamera(intensity);
}

namespace {

// A fading wobble of the camera's drawing offset, back at rest when it ends.
Ref<TweenSet> ShakeAnimation(Engine::GameObject& cameraObject, const char* id, float amplitude,
                             float seconds) {
    auto& set = cameraObject.AddComponent<TweenSet>();
    set.Add(
        {id, [amplitude, seconds](Engine::TweenManager& tweens, Engine::GameObject& o) -> Engine::TweenPtr {
             Ref<Engine::Camera> camera(o.GetComponent<Engine::Camera>());
             if (!camera)
                 return nullptr;
             // Shared by the getter and the setter, which both outlive this call.
             auto phase = std::make_shared<float>(0.0f);
             Engine::TweenPtr t =
                 tweens.Value([phase] { return *phase; },
                              [phase, camera, amplitude](float v) {
                                  *phase = v;
                                  // The camera can be destroyed while the tween still runs.
                                  if (!camera)
                                      return;
                                  const float left = amplitude * (1 - v);
                                  // Seven turns in the whole run; the factor 1.3 puts the axes out
                                  // of step, so the path is no plain circle. Amplitude 0.35 at v =
                                  // 0.5 leaves 0.175 and an offset of about (0, -0.17).
                                  const float w = v * 7 * 2 * std::numbers::pi_v<float>;
                                  camera->SetShakeOffset({left * std::sin(w), left * std::cos(w * 1.3f)});
                              },
                              1.0f, seconds);
             // The fade is already in `left`, so v itself advances evenly.
             t->SetEase(Engine::Ease::Linear);
             t->OnComplete([camera] {
                 if (camera)
                     camera->SetShakeOffset({});
             });
             return t;
         }});
    return Ref<TweenSet>(&set);
}

}  // namespace

CameraShake& DressCameraShake(Engine::GameObject& cameraObject) {
    Ref<TweenSet> tiny = ShakeAnimation(cameraObject, CameraShake::kTinyId, 0.05f, 0.2f);
    Ref<TweenSet> normal = ShakeAnimation(cameraObject, CameraShake::kNormalId, 0.15f, 0.35f);
    Ref<TweenSet> intense = ShakeAnimation(cameraObject, CameraShake::kIntenseId, 0.35f, 0.6f);
    auto& shake = cameraObject.AddComponent<CameraShake>();
    shake.TinyShake = tiny;
    shake.NormalShake = normal;
    shake.IntenseShake = intense;
    return shake;
}

}  // namespace Korvane::CxClient
