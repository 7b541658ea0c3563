#pragma once
// The weapon cards: a weapon on its own ship aims a salvo at one enemy tower. The shots and
// explosions are events (the battle rules); the rocket weapons schedule their own explosions.

#include "battle/ItemController.h"

namespace Korvane::CxClient {

class Weapon : public ItemController {
public:
    explicit Weapon(const ItemController& baseObj) : ItemController(baseObj) {}
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

class Cannon : public Weapon {
public:
    using Weapon::Weapon;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
};

class FastFreeze : public Weapon {
public:
    using Weapon::Weapon;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
};

class Gatling : public Weapon {
public:
    using Weapon::Weapon;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
};

class LaserGun : public Weapon {
public:
    using Weapon::Weapon;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
};

// Drains the enemy systems that serve its target while its salvo is under way.
class Parasite : public Weapon {
public:
    using Weapon::Weapon;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

// Each shot rains rockets: the first on the aimed tower, the others on random healthy towers.
class RainRocket : public Weapon {
public:
    using Weapon::Weapon;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void addExplodeEvent(const BattleEvent& shootEvent, Ship& otherShip, ItemController& target) override;
};

// Full damage on the target tower, side damage on its neighbours within the radius.
class RocketLauncher : public Weapon {
public:
    using Weapon::Weapon;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    static constexpr float SideDamageMultiplier = 0.3f;
    void addExplodeEvent(const BattleEvent& shootEvent, Ship& otherShip, ItemController& target) override;
};

}  // namespace Korvane::CxClient
