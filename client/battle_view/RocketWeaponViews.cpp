/*
 * Drives two rocket launchers in stages: `fire` marks the state as firing, and the next `Update`
 * that passes `StageFrame` starts the shot's animation and moves on to waiting. The rain launcher
 * makes its rocket within `fire`; the other only records the target there, and `LaunchRocket`
 * makes the rocket when the animation's event arrives.
 */
#include "client/battle_view/RocketWeaponViews.h"

#include "client/battle_view/effects/Bullet.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

namespace {

constexpr double kWaitingMs = 3000;

// A rocket's flight from the launcher's own point to the target, at the launcher's speed and for
// its side.
void AimRocket(const StagedWeaponComponent& launcher, GameObject* rocket, Vector2 target, bool sound) {
    const Engine::Vec3 own = launcher.GetTransform().Position();
    if (Bullet* bullet = Bullet::Aim(rocket, {own.x, own.y}, target, launcher.weaponType, sound)) {
        bullet->speed = launcher.bulletSpeed;
        bullet->owner = launcher.owner;
    }
}

}  // namespace

void RainRocketComponent::Start() {
    rdegree = currentRotation = 90;
    gunState = GunState::Deactive;
    PlayPartState(activationAnimationName, 0);
}

Ref<GameObject> RainRocketComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    gunState = GunState::Firing;
    MuzzleStep();
    // An empty first template stops both sides, and the side doesn't change. The state is already
    // firing, so the shot's animation still follows.
    if (bulletTemplate.empty())
        return {};
    GameObject* self = &GetGameObject();
    GameObject* right = FirePoint ? FirePoint.Get() : (self->ChildCount() > 0 ? &self->ChildAt(0) : nullptr);
    GameObject* side = _isRight ? right : FirePoint2.Get();
    // The first shot takes `FirePoint` and `bulletTemplate`, the second `FirePoint2` and
    // `BulletTemplate2`, or `bulletTemplate` again if that is empty. The flip comes before the
    // checks, so a side that can't fire loses its turn.
    const std::string& address = _isRight || BulletTemplate2.empty() ? bulletTemplate : BulletTemplate2;
    _isRight = !_isRight;
    if (side == nullptr || !GetEngine().Templates().Contains(address))
        return {};
    Ref<GameObject> rocket = GetEngine().Instantiate(address, side->GetTransform().Position(), 0, side);
    if (!rocket)
        return {};
    AimRocket(*this, rocket.Get(), target, explosionSoundEnabled);
    return rocket;
}

void RainRocketComponent::Update() {
    if (!StageFrame(&activationAnimationName))
        return;
    if (gunState == GunState::Firing) {
        Enter(GunState::Waiting);
        PlayPartState(fireAnimationName, 1);
    } else {
        UnloadAfter(kWaitingMs);
    }
}

void RocketLauncherComponent::Start() {
    rdegree = currentRotation = 90;
    gunState = GunState::Deactive;
}

Ref<GameObject> RocketLauncherComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    gunState = GunState::Firing;
    // Kept for `LaunchRocket`, which runs later and isn't given it.
    explosionSoundEnabled_ = explosionSoundEnabled;
    if (FirePoint)
        FirePoint->GetTransform().SetPosition({target.x, target.y, 0});
    return {};
}

Ref<GameObject> RocketLauncherComponent::LaunchRocket() {
    if (bulletTemplate.empty() || !GetEngine().Templates().Contains(bulletTemplate) || !FirePoint)
        return {};
    // The target is read at launch, so a second `fire` before the event redirects this rocket.
    const Engine::Vec3 at = FirePoint->GetTransform().Position();
    Ref<GameObject> rocket = GetEngine().Instantiate(bulletTemplate, GetTransform().Position(), 0);
    AimRocket(*this, rocket.Get(), {at.x, at.y}, explosionSoundEnabled_);
    return rocket;
}

void RocketLauncherComponent::Update() {
    if (!StageFrame(nullptr))
        return;
    if (gunState == GunState::Firing) {
        // Leaving the firing state right after makes one shot set the trigger once.
        if (Engine::Animator* a = animator ? animator.Get() : PartAnimator())
            a->SetTrigger("Launch");
        Enter(GunState::Waiting);
    } else {
        UnloadAfter(kWaitingMs);
    }
}

}  // namespace Korvane::CxClient
