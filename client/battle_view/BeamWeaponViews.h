#pragma once
// The beam weapons (laser gun and parasite): on an aim they load, turn toward the target and hold
// a beam on it while they fire; once their shots are used up they switch the beam off, turn back
// to their rest angle and unload.

#include "client/battle_view/StagedWeaponComponent.h"

namespace Korvane::CxClient {

class LazerGunComponent : public StagedWeaponComponent {
public:
    Engine::Ref<Engine::GameObject> beam;  // a child object moved and shown, never instantiated
    Engine::Ref<Engine::AudioSource> audioSource;
    std::string activationAnimationName, rotationAnimationName, deactivationAnimationName;
    float deactiveDegree = 90;  // the rest angle

    void Start() override;
    void Update() override;
    void aimAtTarget(float degree) override;
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void updateRotationFrame() override;
    void _updateRotation() override {}  // the beam weapons turn in their own sequence
    bool BeamShown() const { return beamWanted_; }

protected:
    virtual float ReturnSpeed() const { return 100; }  // degrees a second back to rest
    virtual void OnBeamSwitched(bool /*on*/) {}

    void SwitchBeam(bool on);

private:
    Engine::Routine Setup();
    Engine::Routine ApplyBeam();
    void TurnWhileAiming();
    bool beamWanted_ = false;
};

// The parasite: the laser gun's sequence, turning back twice as fast, its "Weapon" strip scrubbed
// as the base turning shows it, and an indicator of its charge.
class ParasiteComponent final : public LazerGunComponent {
public:
    Engine::Ref<class InGameIndicator> indicator;  // hung on the targeted enemy tower while the beam shows
    Engine::Ref<Engine::GameObject> EffectObject;  // shown with the beam

    void Update() override;
    void OnDestroy() override;
    void updateRotationFrame() override;

protected:
    float ReturnSpeed() const override { return 200; }
    void OnBeamSwitched(bool on) override;

private:
    class TowerComponent* TargetTower() const;
    void HangIndicator();
    void FreeIndicator();
    Engine::Ref<class TowerComponent> indicatorTower_;  // where the indicator hangs
};

}  // namespace Korvane::CxClient
