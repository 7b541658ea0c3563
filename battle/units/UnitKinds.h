#pragma once
// The eleven unit kinds: where they stop, whom they attack at the end of their route, how they
// die and what dying does.

#include <memory>

#include "battle/BattleServices.h"
#include "shared/battle/Pirate.h"

namespace Korvane::CxClient {

using CxShared::GameParam;
using CxShared::Pirate;
using CxShared::PirateHealthCallback;
using CxShared::PiratePositionCallback;
using CxShared::PirateType;

// Shared helpers of the unit kinds.
class BattleUnit : public Pirate {
public:
    BattleUnit(int id, Owner owner, Point spawn, PirateType type, int level, int stopPoint);

protected:
    static double Now();
    bool CoolDownPassed(const GameParam& param) const;
    float Damage(const GameParam& param) const;
    const Point& StopPointOfRoute(const GameParam& param) const;
    const Point& LastPointOfRoute(const GameParam& param) const;
    void HullHit(float amount) const;
    void Anim(int index) const;
    // A fixed route offset instead of the clock-derived one.
    void SetOffset(Point spawn, float dx, float dy);
    // Health after a hit against full, clamped to [0, 1].
    void Hurt(float amount, float full);
    // The blast of a dying Rider, BombHead or TieHead near its stop point.
    void DeathBlast(const GameParam& param) const;
};

// Sawman, RoboDrill, Dragonfly, Fly and Giant: attack the hull from their stop point.
class HullAttacker : public BattleUnit {
public:
    using BattleUnit::BattleUnit;
    bool updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) override;

protected:
    virtual void OnAttack(const GameParam& param) = 0;
};

class Sawman : public HullAttacker {
public:
    Sawman(int id, Owner owner, Point spawn, PirateType type, int level);

protected:
    void OnAttack(const GameParam& param) override;
};

class Fly : public HullAttacker {
public:
    Fly(int id, Owner owner, Point spawn, PirateType type, int level);

protected:
    void OnAttack(const GameParam& param) override;
};

class Giant : public HullAttacker {
public:
    Giant(int id, Owner owner, Point spawn, PirateType type, int level);

protected:
    void OnAttack(const GameParam& param) override;
};

class Dragonfly : public HullAttacker {
public:
    Dragonfly(int id, Owner owner, Point spawn, PirateType type, int level);

protected:
    void OnAttack(const GameParam& param) override;
};

class RoboDrill : public HullAttacker {
public:
    RoboDrill(int id, Owner owner, Point spawn, PirateType type, int level);
    bool takeDamage(float amount, float upgradeRatio, const GameParam& param, PirateHealthCallback onPain,
                    PirateHealthCallback onDeath) override;
    template <class V>
    void Members(V& v) const {
        Pirate::Members(v);
        v("HasShield", HasShield);
    }
    CX_STATE_RECORD_OVERRIDES
    bool HasShield = true;

protected:
    void OnAttack(const GameParam& param) override;
};

class FlyGirl : public BattleUnit {
public:
    FlyGirl(int id, Owner owner, Point spawn, PirateType type, int level);
    bool updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) override;
    template <class V>
    void Members(V& v) const {
        Pirate::Members(v);
        v("_speedDecreased", _speedDecreased), v("_firstShoot", _firstShoot);
    }
    CX_STATE_RECORD_OVERRIDES
    bool _speedDecreased = false;
    bool _firstShoot = true;
};

class Rider : public BattleUnit {
public:
    Rider(int id, Owner owner, Point spawn, PirateType type, int level);
    bool updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) override;
    bool takeDamage(float amount, float upgradeRatio, const GameParam& param, PirateHealthCallback onPain,
                    PirateHealthCallback onDeath) override;
};

// BombHead and TieHead crash into the hull; a dying BombHead also blasts nearby towers.
class BombHead : public BattleUnit {
public:
    BombHead(int id, Owner owner, Point spawn, PirateType type, int level);
    bool updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) override;
    bool takeDamage(float amount, float upgradeRatio, const GameParam& param, PirateHealthCallback onPain,
                    PirateHealthCallback onDeath) override;
};

class TieHead : public BombHead {
public:
    using BombHead::BombHead;
};

class Ampulance : public BattleUnit {
public:
    Ampulance(int id, Owner owner, Point spawn, PirateType type, int level);
    bool updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) override;
    bool takeDamage(float amount, float upgradeRatio, const GameParam& param, PirateHealthCallback onPain,
                    PirateHealthCallback onDeath) override;
    template <class V>
    void Members(V& v) const {
        Pirate::Members(v);
        v("_pairedPirate", _pairedPirate);
    }
    CX_STATE_RECORD_OVERRIDES
    int _pairedPirate = -1;
};

class Gorilla : public BattleUnit {
public:
    Gorilla(int id, Owner owner, Point spawn, PirateType type, int level);
    bool updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) override;
    template <class V>
    void Members(V& v) const {
        Pirate::Members(v);
        v("_lastTargettedTower", _lastTargettedTower);
    }
    CX_STATE_RECORD_OVERRIDES
    int _lastTargettedTower = -1;
};

// The unit class of a kind; a kind without a class of its own gives a plain Pirate.
std::unique_ptr<Pirate> CreatePirate(int id, Owner owner, Point spawn, PirateType type, int level);

}  // namespace Korvane::CxClient
