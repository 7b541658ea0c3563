#pragma once
// The weapons that go through stages on an aim (the laser gun, the parasite and the two rocket
// launchers): the stage and when it began, and the frame's start they share.

#include <string>

#include "client/battle_view/WeaponComponent.h"

namespace Korvane::CxClient {

class StagedWeaponComponent : public WeaponComponent {
public:
    // Each weapon passes through its own subset: the rockets wait after a shot, the beams turn back.
    enum class GunState {
        Deactive = 0,
        AimRecieved,
        Loading,
        RotateAiming,
        Firing,
        Waiting,
        RotateReturning,
        Unloading
    };

    GunState gunState = GunState::Deactive;
    double refTime = 0;  // ms, wall clock: when the stage began

    void aimAtTarget(float /*degree*/) override { gunState = GunState::AimRecieved; }

protected:
    // The frame's start: the weapon view's own update, then the loading an aim begins, with the
    // active part's animation `activation` when one is given. True when the weapon's own stage is
    // to run this frame: not while the view is unbound, nor on the frame the loading begins.
    bool StageFrame(const std::string* activation);
    void Enter(GunState stage);
    // A wait after the last shot: it unloads once the wait has lasted `ms`, and rests a frame later.
    void UnloadAfter(double ms);
    // Plays a state of the active part's animator from its start at a speed (0 holds its first
    // frame); nothing without an animator.
    void PlayPartState(const std::string& name, float speed);
    Engine::Animator* PartAnimator() const;
};

}  // namespace Korvane::CxClient
