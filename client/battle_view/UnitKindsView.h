#pragma once
// The unit views of the kinds with looks of their own: attack and death states, the Rider's
// nitro, the Ampulance's heal and explosion, the Giant's two shots and fade, the shots of the
// flying kinds.

#include <random>

#include "client/battle_view/UnitComponent.h"

namespace Korvane::CxClient {

class SawmanComponent final : public UnitComponent {
public:
    void Update() override;
    void getDestroyed(bool explodeEnabled) override;
};

class RiderComponent final : public UnitComponent {
public:
    std::string deathEffect;

    void setPosition(const Point& p) override;
    void getDestroyed(bool explodeEnabled) override;
};

class AmpulanceComponent final : public UnitComponent {
public:
    void Update() override;
    void getDestroyed(bool explodeEnabled) override;
};

class GiantComponent final : public UnitComponent {
public:
    std::string bullet;  // the shot's template address (empty: none)
    Engine::Ref<Engine::GameObject> ProjectileSocket_2;
    double explodeTime = 0;  // wall clock (ms) when the death began

    void Update() override;
    void getDestroyed(bool explodeEnabled) override;
    // One shot from each socket at the target.
    void fire(const Point& target) override;

private:
    Engine::Routine SoundLater();
};

class GorillaComponent final : public UnitComponent {
public:
    void Update() override;
};

class BombHeadComponent final : public UnitComponent {
public:
    void Update() override;
    void getDestroyed(bool explodeEnabled) override;
};

// The robo drill's shield shows while the unit has it; the loss plays "Shield_OFF", the hull
// attack its attack states.
class RoboDrillComponent final : public UnitComponent {
public:
    Engine::Ref<Engine::GameObject> Shield;

    void Update() override;
};

// The fly and the dragonfly shoot from their socket at a point jittered around the target (the
// dragonfly triggers "Shoot" first).
class FlyComponent : public UnitComponent {
public:
    std::string bullet;  // the shot's template address (empty: none)

    void fire(const Point& target) override;

private:
    std::minstd_rand noise_{std::random_device{}()};  // only the look; never the battle's generator
};

class DragonFlyComponent final : public FlyComponent {
public:
    void fire(const Point& target) override;
};

// The fly girl turns to shoot and lets her shot go half a second later.
class FlyGirlComponent final : public UnitComponent {
public:
    std::string bullet;  // the shot's template address (empty: none)

    void fire(const Point& target) override;

private:
    Engine::Routine ShootLater(Vector2 target, float angle);
};

}  // namespace Korvane::CxClient
