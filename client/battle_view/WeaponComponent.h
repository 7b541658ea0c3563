#pragma once
// Weapon views: the battery and level badge of a weapon in a weapon socket, the muzzle
// animation and the projectile of each shot.

#include <random>
#include <vector>

#include "client/battle_view/ItemComponent.h"

namespace Korvane::CxClient {

class WeaponComponent : public NonTowerComponent {
public:
    Engine::Ref<Engine::Animator> ShootAnim;
    Engine::Ref<Engine::GameObject> _levelObj;
    int shownLevel = 0;

    void Awake() override;
    void setOwner(Owner o) override;
    void Initialize() override;
    void aimAtTarget(float degree) override { rdegree = degree; }
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void setLevel(int l) override;
    void Update() override;
    void TurnOffLevelAndSetVisibleInsideMask();

protected:
    void MuzzleStep();

private:
    Engine::Routine UnmaskLater();
    Engine::Routine BadgeLater();
};

// Cannon and mini cannon: a second barrel fires with the first, its explosion sound off.
class CanonComponent final : public WeaponComponent {
public:
    Engine::Ref<Engine::GameObject> FirePoint2;

    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
};

// The fast freeze idles its base while aiming.
class FastFreezeComponent final : public WeaponComponent {
public:
    void Start() override;
    void aimAtTarget(float degree) override;
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;

private:
    void Base(float speed);
};

// The gatling spins up with its first shot and down 0.3 s after its last.
class GatlingComponent final : public WeaponComponent {
public:
    Engine::Ref<Engine::AudioSource> audioSource;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _shootParticles;
    double _targetNoise = 0.5;
    int _stackCounter = 0;

    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;

private:
    Engine::Routine Spin();
    std::minstd_rand noise_{std::random_device{}()};  // only the look; never the battle's generator
};

}  // namespace Korvane::CxClient
