/*
 * Moves a battle unit along a route and keeps its health as a fraction of its full value. The
 * constructor picks a small offset from the spawn time, and updateState adds that offset to each
 * route point it aims for, so the unit walks a shifted copy of the route. The route and the sign
 * of the offset come from frame, while callbacks report owner. Figures such as speed and full
 * health are read from the configuration on each call, so the same GameParam has to be passed
 * throughout a battle.
 */
#include "shared/battle/Pirate.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "shared/model/config/GameParam.h"

namespace Korvane::CxShared {

Pirate::Pirate(int id, Owner owner, Point p, PirateType pirateType, int level, double globalCurrentTimestamp,
               Owner frame)
    : owner(owner),
      frame(frame == Owner::none ? owner : frame),
      id(id),
      pirateType(pirateType),
      level(level) {
    // The route offset depends only on the spawning time, so both clients derive the same one.
    // The divisor is the float constant 0.56 widened to double.
    const double divisor = static_cast<double>(0.56f);
    const double b = std::fmod(globalCurrentTimestamp, divisor);
    const double c = std::fmod((globalCurrentTimestamp + 0.7) * 0.5, divisor);
    const float s = this->frame == Owner::theirs ? -1.0f : 1.0f;
    // For a non-negative timestamp b lies in [0, 0.56), so the X offset stays within about 0.28
    // either side of the route. At timestamp 1.0, b is 0.44 and c is 0.85 mod 0.56 = 0.29, giving
    // offsets of -0.16 and 0.03; a unit framed as theirs gets 0.16 and -0.03.
    deviationFromRouteX = s * (0.28f - static_cast<float>(b));
    deviationFromRouteY = s * (0.32f - static_cast<float>(c));
    position = Point(p.x + deviationFromRouteX, p.y + deviationFromRouteY);
}

const PirateConfig& Pirate::getConfig(const GameParam& param) const {
    return param.GetPirateConfig(pirateType);
}

float Pirate::getSize(const GameParam& param) const {
    return getConfig(param).size;
}

float Pirate::getSpeed(const GameParam& param) const {
    return getConfig(param).speed * speedMultiplier * speedFreezeMultiplier;
}

float Pirate::getHealth(const GameParam& param, float upgradeRatio) const {
    return getConfig(param).getHealth(level, upgradeRatio);
}

float Pirate::getDamage(const GameParam& param, float upgradeRatio) const {
    return getConfig(param).getDamage(level, upgradeRatio);
}

float Pirate::getCooldown(const GameParam& param) const {
    return getConfig(param).coolDown;
}

const std::vector<Point>& Pirate::Route(const GameParam& param, Owner owner) {
    const auto& route = owner == Owner::ours ? param.pirateRoutePointsOurs : param.pirateRoutePointsTheirs;
    if (!route) {
        throw std::out_of_range("the configuration has no unit route");
    }
    return *route;
}

bool Pirate::StepTowards(float tx, float ty, float speed, float deltaT) {
    float dx = tx - position.x;
    float dy = ty - position.y;
    const float dist = std::sqrt(dy * dy + dx * dx);
    // A unit already on the target has distance 0, and dividing by it would turn the direction
    // into NaN.
    if (dist > 0) {
        dx /= dist;
        dy /= dist;
    }
    const float t = deltaT / 1000.0f;
    // Speed is in distance per second and deltaT in milliseconds: speed 2 over 50 ms covers 0.1.
    // If the target is that near or nearer, the position is left untouched and updateState places
    // the unit on the point, so it never overshoots.
    if (dist > t * speed) {
        // Each product is rounded to float before the addition.
        const float stepX = speed * (t * dx);
        position.x += stepX;
        const float stepY = speed * (t * dy);
        position.y += stepY;
        return true;
    }
    return false;
}

bool Pirate::updateState(float deltaT, const GameParam& param, PiratePositionCallback onStateUpdated) {
    const float speed = getSpeed(param);
    const auto& route = Route(param, frame);
    const auto next = static_cast<std::size_t>(positionInRoute + 1);
    if (next >= route.size()) {
        return false;  // a route shorter than the unit's stop point: it has nowhere to go
    }
    const float tx = route[next].x + deviationFromRouteX;
    const float ty = route[next].y + deviationFromRouteY;
    if (!StepTowards(tx, ty, speed, deltaT)) {
        position = Point(tx, ty);
        // With 5 route points and stopPoint 1, the unit stops on index 3, reached while
        // positionInRoute is 2. The index is not advanced here, so later calls aim at the same
        // point and return false again.
        if (positionInRoute + stopPoint + 2 >= static_cast<int>(route.size())) {
            return false;
        }
        positionInRoute += 1;
    }
    if (onStateUpdated != nullptr) {
        onStateUpdated(id, owner, position);
    }
    return true;
}

bool Pirate::takeDamage(float amount, float upgradeRatio, const GameParam& param, PirateHealthCallback onPain,
                        PirateHealthCallback onDeath) {
    const float full = getHealth(param, upgradeRatio);
    // Damage is scaled to the fraction: 30 from a full health of 120 takes 1 down to 0.75.
    health = health - amount / full;
    health = std::max(health, 0.0f);
    health = std::min(health, 1.0f);
    if (health > 0) {
        if (onPain != nullptr)
            onPain(id, owner, health);
    } else if (onDeath != nullptr) {
        onDeath(id, owner, health);
    }
    return health > 0;
}

}  // namespace Korvane::CxShared
