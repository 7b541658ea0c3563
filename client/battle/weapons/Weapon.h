#pragma once
// The weapon cards: a weapon on its own ship aims a salvo at one enemy tower. The shots and
// explosions are events (the battle rules); the rocket weapons schedule their own explosions.

#include "client/battle/ItemController.h"

namespace Korvane::CxClient {

class Weapon : public ItemController {
public:
    explicit Weapon(const ItemController& baseObj) : ItemController(baseObj) {}
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

class Cannon : public Weapon {
public:
    using Weapon::Weapon;
};

class FastFreeze : public Weapon {
public:
    using Weapon::Weapon;
};

class Gatling : public Weapon {
public:
    using Weapon::Weapon;
};

class LaserGun : public Weapon {
public:
    using Weapon::Weapon;
};

// Drains the enemy systems that serve its target while its salvo is under way.
class Parasite : public Weapon {
public:
    using Weapon::Weapon;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

// Each shot rains rockets: the first on the aimed tower, the others on random healthy towers.
class RainRocket : public Weapon {
public:
    using Weapon::Weapon;
    void addExplodeEvent(const BattleEvent& shootEvent, Ship& otherShip, ItemController& target) override;
};

// Full damage on the target tower, side damage on its neighbours within the radius.
class RocketLauncher : public Weapon {
public:
    using Weapon::Weapon;
    static constexpr float SideDamageMultiplier = 0.3f;
    void addExplodeEvent(const BattleEvent& shootEvent, Ship& otherShip, ItemController& target) override;
};

}  // namespace Korvane::CxClient
