#pragma once
// The rain rocket launcher: on an aim it loads, each shot sends a rocket from alternate sides
// (right first), and 3 s after its last rocket it unloads.

#include "client/battle_view/WeaponComponent.h"

namespace Korvane::CxClient {

class RainRocketComponent final : public WeaponComponent {
public:
    enum class GunState { Deactive = 0, AimRecieved, Loading, RotateAiming, Firing, Waiting, Unloading };

    Engine::Ref<Engine::GameObject> FirePoint2;
    std::string BulletTemplate2;  // the left rocket's template
    std::string activationAnimationName = "Launch", fireAnimationName = "Shoot";
    GunState gunState = GunState::Deactive;
    double refTime = 0;  // ms, wall clock
    bool _isRight = true;

    void Start() override;
    void Update() override;
    void aimAtTarget(float /*degree*/) override { gunState = GunState::AimRecieved; }
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void _updateRotation() override {}

private:
    void PlayState(const std::string& name, float speed);
};

}  // namespace Korvane::CxClient
