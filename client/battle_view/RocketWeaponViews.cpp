#include "client/battle_view/RocketWeaponViews.h"

#include "client/battle_view/effects/Bullet.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

namespace {
constexpr double kWaitingMs = 3000;
}

void RainRocketComponent::Start() {
    rdegree = currentRotation = 90;
    gunState = GunState::Deactive;
    PlayState(activationAnimationName, 0);
}

void RainRocketComponent::PlayState(const std::string& name, float speed) {
    Engine::Animator* a = ActivePart ? ActivePart->GetComponent<Engine::Animator>() : nullptr;
    if (a == nullptr)
        return;
    a->SetSpeed(speed);
    a->Play(name, 0, 0);
}

Ref<GameObject> RainRocketComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    gunState = GunState::Firing;
    MuzzleStep();
    if (bulletTemplate.empty())
        return {};
    GameObject* self = &GetGameObject();
    GameObject* right = FirePoint ? FirePoint.Get() : (self->ChildCount() > 0 ? &self->ChildAt(0) : nullptr);
    GameObject* side = _isRight ? right : FirePoint2.Get();
    const std::string& address = _isRight || BulletTemplate2.empty() ? bulletTemplate : BulletTemplate2;
    _isRight = !_isRight;
    if (side == nullptr || !GetEngine().Templates().Contains(address))
        return {};
    Ref<GameObject> rocket = GetEngine().Instantiate(address, side->GetTransform().Position(), 0, side);
    if (!rocket)
        return {};
    const Engine::Vec3 own = GetTransform().Position();
    if (Bullet* bullet =
            Bullet::Aim(rocket.Get(), {own.x, own.y}, target, weaponType, explosionSoundEnabled)) {
        bullet->speed = bulletSpeed;
        bullet->owner = owner;
    }
    return rocket;
}

void RainRocketComponent::Update() {
    WeaponComponent::Update();
    if (!bound)
        return;
    switch (gunState) {
        case GunState::AimRecieved:
            gunState = GunState::Loading;
            refTime = Now();
            PlayState(activationAnimationName, 1);
            break;
        case GunState::Firing:
            gunState = GunState::Waiting;
            refTime = Now();
            PlayState(fireAnimationName, 1);
            break;
        case GunState::Waiting:
            if (Now() - refTime > kWaitingMs)
                gunState = GunState::Unloading;
            break;
        case GunState::Unloading:
            gunState = GunState::Deactive;
            break;
        case GunState::Deactive:
        case GunState::Loading:
        case GunState::RotateAiming:
            break;
    }
}

void RocketLauncherComponent::Start() {
    rdegree = currentRotation = 90;
    gunState = GunState::Deactive;
}

Ref<GameObject> RocketLauncherComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    gunState = GunState::Firing;
    explosionSoundEnabled_ = explosionSoundEnabled;
    if (FirePoint)
        FirePoint->GetTransform().SetPosition({target.x, target.y, 0});
    return {};
}

Ref<GameObject> RocketLauncherComponent::LaunchRocket() {
    if (bulletTemplate.empty() || !GetEngine().Templates().Contains(bulletTemplate) || !FirePoint)
        return {};
    const Engine::Vec3 own = GetTransform().Position(), at = FirePoint->GetTransform().Position();
    Ref<GameObject> rocket = GetEngine().Instantiate(bulletTemplate, own, 0);
    if (Bullet* bullet =
            Bullet::Aim(rocket.Get(), {own.x, own.y}, {at.x, at.y}, weaponType, explosionSoundEnabled_)) {
        bullet->speed = bulletSpeed;
        bullet->owner = owner;
    }
    return rocket;
}

void RocketLauncherComponent::Update() {
    WeaponComponent::Update();
    if (!bound)
        return;
    switch (gunState) {
        case GunState::AimRecieved:
            gunState = GunState::Loading;
            refTime = Now();
            break;
        case GunState::Firing:
            if (Engine::Animator* a =
                    animator ? animator.Get()
                             : (ActivePart ? ActivePart->GetComponent<Engine::Animator>() : nullptr))
                a->SetTrigger("Launch");
            gunState = GunState::Waiting;
            refTime = Now();
            break;
        case GunState::Waiting:
            if (Now() - refTime > kWaitingMs)
                gunState = GunState::Unloading;
            break;
        case GunState::Unloading:
            gunState = GunState::Deactive;
            break;
        case GunState::Deactive:
        case GunState::Loading:
        case GunState::RotateAiming:
            break;
    }
}

}  // namespace Korvane::CxClient
