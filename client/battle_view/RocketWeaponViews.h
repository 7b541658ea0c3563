#pragma once
// The rocket weapons. The rain rocket launcher: on an aim it loads, each shot sends a rocket from
// alternate sides (right first), and 3 s after its last rocket it unloads.

#include "client/battle_view/StagedWeaponComponent.h"

namespace Korvane::CxClient {

// The rocket launcher: on an aim it loads; a shot moves its fire point onto the target and
// triggers the launcher's "Launch" animation, whose "LaunchRocket" event sends the rocket (the
// projectile template, a `RocketComponent` that climbs off the screen and drops on the fire
// point); 3 s after its last shot it unloads. `fire` itself makes no projectile.
class RocketLauncherComponent final : public StagedWeaponComponent {
public:
    void Start() override;
    void Update() override;
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void _updateRotation() override {}
    // The rocket of the last shot, aimed at the fire point (nothing without a template).
    Engine::Ref<Engine::GameObject> LaunchRocket();

private:
    bool explosionSoundEnabled_ = true;
};

// On the launcher's animated part: hands the launch animation's "LaunchRocket" event to the view.
class RocketLaunchRelay final : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<RocketLauncherComponent> launcher;

    void OnAnimationEvent(const Engine::AnimationEvent& event) override {
        if (event.functionName == "LaunchRocket" && launcher)
            launcher->LaunchRocket();
    }
};

class RainRocketComponent final : public StagedWeaponComponent {
public:
    Engine::Ref<Engine::GameObject> FirePoint2;
    std::string BulletTemplate2;  // the left rocket's template
    std::string activationAnimationName = "Launch", fireAnimationName = "Shoot";
    bool _isRight = true;

    void Start() override;
    void Update() override;
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void _updateRotation() override {}
};

}  // namespace Korvane::CxClient
