#pragma once
// The ten tower kinds. MachinegunTower, SniperTower and BaseTower fire as every tower does; the
// others change how a target is chosen or what a shot does.

#include "battle/towers/Tower.h"

namespace Korvane::CxClient {

class MachinegunTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
};

class SniperTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
};

class BaseTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    template <class V>
    void Members(V& v) const {
        Tower::Members(v);
        v("_angerRatio", _angerRatio), v("_previousHealth", _previousHealth);
    }
    CX_STATE_RECORD_OVERRIDES
    float _angerRatio = 0;
    float _previousHealth = 1;  // its own, read by no rule
};

// Fires faster the more it is damaged.
class RagegunTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    float getChargeTime() const override;
};

// Only air units.
class AntiAirTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void checkAndFire(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

// A splash that falls off linearly in the squared distance from the target.
class BazookaTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void checkAndFire(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

// Slows the unit it hits to a tenth of its speed; releases its latest victim later.
class FreezeTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
    void OnDestroy() override;
    void checkAndFire(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
    bool _isFreezeTimeOver(double currentTimestamp) const;

    template <class V>
    void Members(V& v) const {
        Tower::Members(v);
        v("_latestFreezedUnit", _latestFreezedUnit);
    }
    CX_STATE_RECORD_OVERRIDES
    int _latestFreezedUnit = -1;

private:
    void ReleaseLatest(Ship& otherShip);
};

// Damage ramps up while it stays on one target.
class LaserTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    static constexpr float MinDamageMultiplier = 0.1f;
    static constexpr float MaxDamageMultiplier = 2.0f;
    void checkAndFire(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;

    template <class V>
    void Members(V& v) const {
        Tower::Members(v);
        v("_infernoDamageRatio", _infernoDamageRatio);
    }
    CX_STATE_RECORD_OVERRIDES
    float _infernoDamageRatio = 0.1f;
};

// Burns every unit in reach; overheats and hurts itself while units keep coming.
class FlameTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
    void checkAndFire(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;

    template <class V>
    void Members(V& v) const {
        Tower::Members(v);
        v("_temprature", _temprature), v("_fired", _fired);
    }
    CX_STATE_RECORD_OVERRIDES
    float _temprature = 0;
    bool _fired = false;
};

// Immune while its shell is closed: whenever no enemy unit has been in sight for a second.
class ShellTower : public Tower {
public:
    using Tower::Tower;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void takeDamage(float value) override;
    void checkAndFire(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;

    template <class V>
    void Members(V& v) const {
        Tower::Members(v);
        v("isShellActive", isShellActive), v("_shellCooldown", _shellCooldown);
    }
    CX_STATE_RECORD_OVERRIDES
    bool isShellActive = true;
    double _shellCooldown = 0;
};

}  // namespace Korvane::CxClient
