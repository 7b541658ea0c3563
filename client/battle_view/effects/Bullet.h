#pragma once
// A shot of a tower, weapon or unit: it flies from the shooter to the aimed point and explodes
// there. The damage is the simulation's; a projectile only looks right and removes itself.

#include <random>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "client/battle_view/effects/ProjectileBody.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/Owner.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {

class Bullet : public Engine::Component {
public:
    // Editor data of the projectile's template.
    float DestroyTime = 2;  // s: the longest life of the object
    float speed = 10;       // units/s along the facing, at launch
    bool DisableDuplicateHitParticle = false;
    Engine::Ref<ProjectileBody> bulletRegidbody;
    std::string explosionEffect;    // template address shown at the hit (empty: none)
    Engine::Vec2 TargetRandomness;  // aim jitter half-range
    float ExplosionCollider = 0.5f;

    // The shot.
    Engine::Vec2 target, source;
    bool active = true;
    bool explosionSoundEnabled = true;
    CxShared::WeaponType bulletType = CxShared::WeaponType::None;
    Engine::Ref<Engine::AudioSource> explosionSound;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;
    Owner owner = Owner::ours;

    // Stores both points, jitters the target within TargetRandomness and turns the projectile to
    // face it (z rotation only).
    virtual void setSourceAndTarget(Engine::Vec2 from, Engine::Vec2 to);

    // What the views do with a freshly made projectile object: aim the Bullet on it, when it has
    // one, and set its kind and sound wish. Returns the Bullet (null: the object has none).
    static Bullet* Aim(Engine::GameObject* object, Vector2 from, Vector2 to, CxShared::WeaponType type,
                       bool explosionSoundEnabled);

    // Shots shorter than this hit on their first frame.
    static constexpr float kShortShot = 0.7f;

protected:
    void Start() override;
    void Update() override;

    // Hides the projectile (it stays alive until its removal), stops its trails and, unless the
    // duplicate-hit flag is set, shows the explosion at `at` with its sound.
    void Explode(Engine::Vec3 at);
    void StopTrails();
    void PlayExplosionSound();
    Engine::Ref<Engine::GameObject> MakeEffect(const std::string& address, Engine::Vec3 at);

    // Only the look depends on it: never the battle's seeded generator.
    static std::minstd_rand& LookRandom();

private:
    bool removalScheduled_ = false;
};

}  // namespace Korvane::CxClient
