#pragma once
// The base of every battle unit: movement along its owner's route and damage. Client and server
// run the same arithmetic, so every width and operation order here is binding (no fused
// multiply-add; the build forbids contraction).

#include <vector>

#include "shared/battle/StateMembers.h"
#include "shared/model/Owner.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/Point.h"

namespace Korvane::CxShared {

struct GameParam;
struct PirateConfig;

// Callbacks a unit reports through. Plain function pointers: the battle hands the same few
// static functions to every unit on every tick, and a null pointer means "no callback".
using PiratePositionCallback = void (*)(int id, Owner owner, const Point& position);
using PirateHealthCallback = void (*)(int id, Owner owner, float health);

class Pirate {
public:
    // frame: the side whose route the unit walks in the battle's fixed orientation; none means
    // the owner's own.
    Pirate(int id, Owner owner, Point p, PirateType pirateType, int level, double globalCurrentTimestamp,
           Owner frame = Owner::none);
    virtual ~Pirate() = default;
    Pirate(const Pirate&) = default;
    Pirate& operator=(const Pirate&) = default;

    PirateType getPirateType() const { return pirateType; }
    const PirateConfig& getConfig(const GameParam& param) const;
    float getSize(const GameParam& param) const;
    // Configured speed x speedMultiplier x speedFreezeMultiplier, left to right, in float.
    float getSpeed(const GameParam& param) const;
    float getHealthR() const { return health; }
    // Full health and damage at the unit's level.
    float getHealth(const GameParam& param, float upgradeRatio) const;
    float getDamage(const GameParam& param, float upgradeRatio) const;
    float getCooldown(const GameParam& param) const;

    // Advances the unit by deltaT milliseconds; false once it stands at its stop point.
    virtual bool updateState(float deltaT, const GameParam& param, PiratePositionCallback onStateUpdated);
    // Removes amount from the full health at the unit's level; false when the unit is dead.
    virtual bool takeDamage(float amount, float upgradeRatio, const GameParam& param,
                            PirateHealthCallback onPain, PirateHealthCallback onDeath);

    // The unit's members for the state hash and the dump (kinds add their own after the base's).
    template <class V>
    void Members(V& v) const {
        // The fixed-frame owner, so both clients of one battle hash a unit alike.
        v("health", health), v("position.x", position.x), v("position.y", position.y);
        v("positionInRoute", positionInRoute), v("frame", frame), v("id", id), v("pirateType", pirateType);
        v("deviationFromRouteX", deviationFromRouteX), v("deviationFromRouteY", deviationFromRouteY);
        v("lastFire", lastFire), v("speedMultiplier", speedMultiplier);
        v("speedFreezeMultiplier", speedFreezeMultiplier), v("stopPoint", stopPoint);
        v("firstShoot", firstShoot), v("level", level);
        v.Skip("owner", "relative to the viewing client; frame is the same owner in the fixed frame");
    }
    virtual void AppendState(StateHasher& hasher) const {
        HashVisitor visitor{hasher};
        Members(visitor);
    }
    virtual void DescribeState(StateDescriber& out) const {
        DescribeVisitor visitor{out};
        Members(visitor);
    }

    // The route the unit walks: the owner's route of the configuration tree.
    static const std::vector<Point>& Route(const GameParam& param, Owner owner);

    float health = 1;  // fraction of full health, in [0, 1]
    Point position;
    int positionInRoute = 0;  // index of the route point last reached
    Owner owner{};
    Owner frame{};  // the owner in the fixed orientation: the route and the side of the board
    int id = 0;
    PirateType pirateType{};
    float deviationFromRouteX = 0;
    float deviationFromRouteY = 0;
    double lastFire = 0;  // battle time (ms) of the last attack
    float speedMultiplier = 1;
    float speedFreezeMultiplier = 1;
    int stopPoint = 1;  // route points before the end at which the unit stops
    bool firstShoot = true;
    int level = 1;

protected:
    // The step of the base movement towards (tx, ty): true when the unit moved and has not
    // reached the point; false when it is now exactly on it.
    bool StepTowards(float tx, float ty, float speed, float deltaT);
};

}  // namespace Korvane::CxShared
