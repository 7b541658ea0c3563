/*
 * Carries a shot from launch to explosion. A view calls Aim on the new object, Start turns its
 * facing and speed into a velocity, and Update measures the distance to the target until Explode
 * ends the flight. Explode clears active, so a shot explodes once. Removal runs on its own clock,
 * hit or not.
 */
#include "client/battle_view/effects/Bullet.h"

#include <cmath>
#include <numbers>

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

float Jitter(std::minstd_rand& random, float halfRange) {
    // Zero keeps the aim exact and draws no random number; fabs below keeps the bounds in order
    // for a negative range.
    if (halfRange == 0)
        return 0;
    std::uniform_real_distribution<float> d(-std::fabs(halfRange), std::fabs(halfRange));
    return d(random);
}

}  // namespace

std::minstd_rand& Bullet::LookRandom() {
    static std::minstd_rand random{std::random_device{}()};
    return random;
}

void Bullet::setSourceAndTarget(Vec2 from, Vec2 to) {
    source = from;
    target = {to.x + Jitter(LookRandom(), TargetRandomness.x),
              to.y + Jitter(LookRandom(), TargetRandomness.y)};
    const Vec3 p = GetTransform().Position();
    // The angle is taken from the object's present position, not from `from`, so the object must
    // be in place before it is aimed. A target 3 right and 3 up gives 45 degrees.
    GetTransform().SetRotation(std::atan2(target.y - p.y, target.x - p.x) * kDegrees);
}

Bullet* Bullet::Aim(GameObject* object, Vector2 from, Vector2 to, CxShared::WeaponType type,
                    bool soundEnabled) {
    Bullet* bullet = object != nullptr ? object->GetComponent<Bullet>() : nullptr;
    if (bullet == nullptr)
        return nullptr;
    bullet->setSourceAndTarget({from.x, from.y}, {to.x, to.y});
    bullet->bulletType = type;
    bullet->explosionSoundEnabled = soundEnabled;
    return bullet;
}

void Bullet::Start() {
    // The launching view writes the speed after making the object, so the launch waits for Start.
    if (!bulletRegidbody)
        return;
    // Back to radians: a facing of 90 degrees at speed 10 gives a velocity of about (0, 10).
    const float a = GetTransform().Rotation() / kDegrees;
    bulletRegidbody->velocity = {std::cos(a) * speed, std::sin(a) * speed};
}

void Bullet::Update() {
    // Requested once, on the first Update, so a DestroyTime written after the object is made still
    // counts.
    if (!removalScheduled_) {
        removalScheduled_ = true;
        GetEngine().Destroy(&GetGameObject(), DestroyTime);
    }
    const Vec3 p = GetTransform().Position();
    const float d = std::hypot(target.x - p.x, target.y - p.y);
    // The planned length of the shot, not the way flown so far.
    const float length = std::hypot(target.x - source.x, target.y - source.y);
    if (active && (d <= ExplosionCollider || length < kShortShot))
        Explode(p);
}

void Bullet::StopTrails() {
    if (auto* own = GetGameObject().GetComponent<Engine::ParticleSystem>())
        own->Stop();
    for (auto& system : particleSystems) {
        if (system)
            system->Stop();
    }
}

void Bullet::PlayExplosionSound() {
    if (explosionSound && explosionSoundEnabled)
        explosionSound->Play();
}

Ref<GameObject> Bullet::MakeEffect(const std::string& address, Vec3 at) {
    if (address.empty() || !GetEngine().Templates().Contains(address))
        return {};
    return GetEngine().Instantiate(address, at, 0);
}

void Bullet::Explode(Vec3 at) {
    // Without this the body would go on moving the hidden object.
    if (bulletRegidbody)
        bulletRegidbody->velocity = {};
    GetTransform().SetLocalScale({0, 0, 0});
    StopTrails();
    active = false;
    if (DisableDuplicateHitParticle)
        return;
    MakeEffect(explosionEffect, at);
    PlayExplosionSound();
}

}  // namespace Korvane::CxClient
