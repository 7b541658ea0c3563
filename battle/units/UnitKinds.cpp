/*
 * Moves the special enemy units along their route and decides what they do on the way, on arrival
 * and on death. Most updateState methods let Pirate::updateState walk first and act on its result;
 * Gorilla walks by itself. Attacks are spaced by lastFire against the configured cool-down and
 * land on the opposing ship's hull or towers. Health is a fraction from 0 to 1, and a takeDamage
 * that returns false tells the caller, such as a tower's shot, to remove the unit. CreatePirate
 * picks the class for a unit type.
 */
#include "battle/units/UnitKinds.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/ItemController.h"
#include "shared/model/config/GameParam.h"

namespace Korvane::CxClient {

// The stop count is set in the body, as it belongs to BattleUnit and not to Pirate. It tells how
// many route points before the last one the unit halts.
BattleUnit::BattleUnit(int id, Owner owner, Point spawn, PirateType type, int level, int stop)
    : Pirate(id, owner, spawn, type, level, EventHandler::globalCurrentTimestamp(), Frame(owner)) {
    stopPoint = stop;
}

double BattleUnit::Now() {
    return EventHandler::globalCurrentTimestamp();
}

// Timestamps are in milliseconds and the configured cool-down in seconds, hence the division.
bool BattleUnit::CoolDownPassed(const GameParam& param) const {
    return (Now() - lastFire) / 1000.0 > static_cast<double>(getCooldown(param));
}

float BattleUnit::Damage(const GameParam& param) const {
    return getDamage(param, GeneralConfig::UpgradeRatio);
}

// With 10 route points and a stop of 3 this is index 6. The size is cast to int first, since an
// unsigned subtraction would wrap for a short route. The clamp then holds the index at 0, but the
// route must have at least one point.
const Point& BattleUnit::StopPointOfRoute(const GameParam& param) const {
    const auto& route = Route(param, frame);
    const int i =
        std::clamp(static_cast<int>(route.size()) - 1 - stopPoint, 0, static_cast<int>(route.size()) - 1);
    return route[static_cast<std::size_t>(i)];
}

const Point& BattleUnit::LastPointOfRoute(const GameParam& param) const {
    return Route(param, frame).back();
}

// Strikes the hull of the ship opposing this unit's owner, with no bubble shield check on the way.
void BattleUnit::HullHit(float amount) const {
    Battle::otherShip(owner).decreaseHealth(amount);
}

void BattleUnit::Anim(int index) const {
    Views().setPirateActiveAnimation(owner, id, index);
}

// Stores the deviation and moves the unit at once, so that its first position already agrees with
// the offset used later along the route.
void BattleUnit::SetOffset(Point spawn, float dx, float dy) {
    deviationFromRouteX = dx;
    deviationFromRouteY = dy;
    position = Point(spawn.x + dx, spawn.y + dy);
}

// Turns an absolute amount into a share of full health: 0.3 against a full 1.5 takes 0.2. A
// negative amount heals, and the upper clamp keeps that from going past full. full must not be
// zero.
void BattleUnit::Hurt(float amount, float full) {
    health = health - amount / full;
    health = std::max(health, 0.0f);
    health = std::min(health, 1.0f);
}

void BattleUnit::DeathBlast(const GameParam& param) const {
    // Only the horizontal distance to the stop point counts. Damage of 0.6 at a gap of 0.5 does
    // 0.4 to the hull; from a gap of 2 on, nothing.
    const float gap = std::fabs(StopPointOfRoute(param).x - position.x);
    if (gap < 2) {
        HullHit(Damage(param) / (gap + 1));
    }
}

bool HullAttacker::updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) {
    // While the walk reports true there is no attack. After that the unit stays where it is and
    // strikes once per cool-down, and this method still answers true.
    if (Pirate::updateState(deltaT, param, cb)) {
        return true;
    }
    if (CoolDownPassed(param)) {
        OnAttack(param);
        lastFire = Now();
        HullHit(Damage(param));
    }
    return true;
}

Sawman::Sawman(int id, Owner owner, Point spawn, PirateType type, int level)
    : HullAttacker(id, owner, spawn, type, level, 2) {}
void Sawman::OnAttack(const GameParam&) {
    Anim(1);
}

Fly::Fly(int id, Owner owner, Point spawn, PirateType type, int level)
    : HullAttacker(id, owner, spawn, type, level, 3) {}
void Fly::OnAttack(const GameParam& param) {
    Views().pirateFires(owner, id, LastPointOfRoute(param));
}

Giant::Giant(int id, Owner owner, Point spawn, PirateType type, int level)
    : HullAttacker(id, owner, spawn, type, level, 4) {
    // Overrides the offset left by the base constructor, so the unit walks on the route line
    // itself.
    SetOffset(spawn, 0, 0);
}
void Giant::OnAttack(const GameParam& param) {
    Views().pirateFires(owner, id, LastPointOfRoute(param));
}

Dragonfly::Dragonfly(int id, Owner owner, Point spawn, PirateType type, int level)
    : HullAttacker(id, owner, spawn, type, level, 4) {
    // The sign follows the frame, so the offset is mirrored for the two sides.
    const float s = frame == Owner::theirs ? -0.2f : 0.2f;
    SetOffset(spawn, s, s);
}
void Dragonfly::OnAttack(const GameParam& param) {
    Views().pirateFires(owner, id, LastPointOfRoute(param));
}

RoboDrill::RoboDrill(int id, Owner owner, Point spawn, PirateType type, int level)
    : HullAttacker(id, owner, spawn, type, level, 2) {}
void RoboDrill::OnAttack(const GameParam&) {
    Anim(3);
}

bool RoboDrill::takeDamage(float amount, float upgradeRatio, const GameParam& param,
                           PirateHealthCallback onPain, PirateHealthCallback onDeath) {
    // One hit of whatever size uses up the shield: of two hits of 0.9 and 0.1, the first does
    // nothing. Zero and negative amounts don't break it.
    if (HasShield && amount > 0) {
        Anim(2);
        HasShield = false;
        return true;
    }
    return Pirate::takeDamage(amount, upgradeRatio, param, onPain, onDeath);
}

FlyGirl::FlyGirl(int id, Owner owner, Point spawn, PirateType type, int level)
    : BattleUnit(id, owner, spawn, type, level, 4) {
    const float s = frame == Owner::theirs ? -0.2f : 0.2f;
    SetOffset(spawn, s, s);
}

bool FlyGirl::updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) {
    // The result is ignored because this unit attacks while still on its way, once positionInRoute
    // is past 3.
    Pirate::updateState(deltaT, param, cb);
    if (positionInRoute <= 3) {
        return true;
    }
    // The flag makes the slowdown happen once, so a later change to speedMultiplier isn't
    // overwritten each tick.
    if (!_speedDecreased) {
        speedMultiplier = 0.2f;
        _speedDecreased = true;
    }
    if (CoolDownPassed(param)) {
        Views().pirateFires(owner, id, LastPointOfRoute(param));
        lastFire = Now();
        // The first shot is shown and starts the cool-down but leaves the hull unharmed; damage
        // begins with the second.
        if (_firstShoot) {
            _firstShoot = false;
        } else {
            HullHit(Damage(param));
        }
    }
    return true;
}

Rider::Rider(int id, Owner owner, Point spawn, PirateType type, int level)
    : BattleUnit(id, owner, spawn, type, level, 2) {}

bool Rider::updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) {
    const bool moving = Pirate::updateState(deltaT, param, cb);
    // Past the fourth route index the unit charges at triple speed, damaged or not.
    if (positionInRoute > 4) {
        speedMultiplier = 3;
        Anim(1);
    }
    if (moving) {
        return true;
    }
    // The end of the walk is a single crash into the hull, and false ends the unit's run.
    HullHit(Damage(param));
    return false;
}

bool Rider::takeDamage(float amount, float, const GameParam& param, PirateHealthCallback,
                       PirateHealthCallback) {
    // A Rider's health does not grow with its level.
    Hurt(amount, getConfig(param).health);
    if (health > 0) {
        // The charge also starts early from damage: with a full health of 1, two hits of 0.3 leave
        // 0.4, which is under half.
        if (health < 0.5f || positionInRoute > 4) {
            speedMultiplier = 3;
            Anim(1);
        }
        Views().setPirateHealth(owner, id, health);
        return true;
    }
    DeathBlast(param);
    return false;
}

BombHead::BombHead(int id, Owner owner, Point spawn, PirateType type, int level)
    : BattleUnit(id, owner, spawn, type, level, 2) {}

bool BombHead::updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) {
    if (Pirate::updateState(deltaT, param, cb)) {
        return true;
    }
    // Reaching the end spends the unit on one full hit, without the falloff that DeathBlast
    // applies.
    HullHit(Damage(param));
    return false;
}

bool BombHead::takeDamage(float amount, float upgradeRatio, const GameParam& param, PirateHealthCallback,
                          PirateHealthCallback) {
    // Unlike a Rider's, the full health used here grows with level, so the same hit takes a
    // smaller share from a higher-level unit.
    Hurt(amount, getConfig(param).getHealth(level, upgradeRatio));
    if (health > 0) {
        Views().setPirateHealth(owner, id, health);
        return true;
    }
    DeathBlast(param);
    // Tests the stored type and not the class, so an object using this method with another type
    // does the hull blast alone.
    if (pirateType == PirateType::BombHead) {
        Ship& enemy = Battle::otherShip(owner);
        const float dmg = Damage(param);
        for (int i = 0; i < enemy.itemCount(); ++i) {
            ItemController& item = enemy.item(i);
            if (item.getItemClass() != CxShared::ItemClass::Tower ||
                item.weaponType == CxShared::WeaponType::BaseTower) {
                continue;
            }
            const float g = std::fabs(position.x - item.realPosition.x);
            // Towers closer than 3 horizontally take a tenth of the damage, less with distance:
            // damage 2 at a gap of 1 gives 0.1. If the bubble shield takes the hit, the tower and
            // its health display stay as they are.
            if (g < 3) {
                const float d = dmg * 0.1f / (g + 1);
                if (!enemy.defendByBubbleShield(CxShared::WeaponType::Cannon, 1.0f, i, d)) {
                    item.takeDamage(d);
                    Views().updateHealth(enemy.owner, i, item.health, true);
                }
            }
        }
    }
    return false;
}

Ampulance::Ampulance(int id, Owner owner, Point spawn, PirateType type, int level)
    : BattleUnit(id, owner, spawn, type, level, 3) {}

bool Ampulance::updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) {
    // Standing still changes the animation only; the unit goes on treating others from where it
    // stops.
    if (!Pirate::updateState(deltaT, param, cb)) {
        Anim(3);
    }
    const float ownSpeed = getConfig(param).speed;
    auto& squad = Battle::ship(owner).pirates;
    // Worked out afresh each tick, so the unit returns to full speed once no slower unit is near.
    // The walk above has already run, so the new value takes effect in the next tick.
    speedMultiplier = 1;
    for (auto& [uid, unit] : squad) {
        const float dy = unit->position.y - position.y;
        const float dx = unit->position.x - position.x;
        // The limit is a squared distance, about 1.73 units. Faster units are left out, and so are
        // others of its own type, so two of them can't slow each other down.
        if (dy * dy + dx * dx < 3 && unit.get() != this && unit->getSpeed(param) <= ownSpeed &&
            unit->getPirateType() != PirateType::Ampulance) {
            speedMultiplier = std::min(speedMultiplier, unit->getSpeed(param) / ownSpeed);
        }
    }
    // Going a little slower than the slowest neighbour keeps it behind that unit: speed 0.6
    // against its own 1.0 gives 0.5. The floor of 0.01 keeps the multiplier positive beside a
    // nearly frozen unit.
    if (speedMultiplier < 1)
        speedMultiplier -= 0.1f;
    speedMultiplier = std::max(speedMultiplier, 0.01f);

    if (!CoolDownPassed(param)) {
        return true;
    }
    const float dmg = Damage(param);
    bool treated = false;
    for (auto& [uid, unit] : squad) {
        const float dy = unit->position.y - position.y;
        const float dx = unit->position.x - position.x;
        // The limit is 2.2 squared. Units at full health are passed over, so they don't count as
        // treated.
        if (static_cast<double>(dy * dy + dx * dx) < 4.840000000000001 && unit.get() != this &&
            unit->health < 1 && unit->getPirateType() != PirateType::Ampulance) {
            // The amount goes through the unit's normal damage method, so for kinds that use Hurt
            // it is a negative amount that restores health.
            unit->takeDamage(dmg, GeneralConfig::UpgradeRatio, param, &ItemController::OnPiratePain,
                             &ItemController::OnPirateDeath);
            treated = true;
        }
    }
    // A round that treated someone costs 0.01 of its own health, and the call with zero damage
    // checks whether that was the last of it. Without a patient lastFire stays unchanged, so
    // treatment can begin as soon as one comes near.
    if (treated) {
        health -= 0.01f;
        if (!takeDamage(0, GeneralConfig::UpgradeRatio, param, nullptr, nullptr)) {
            return false;
        }
        lastFire = Now();
        Anim(2);
    }
    return true;
}

bool Ampulance::takeDamage(float amount, float upgradeRatio, const GameParam& param, PirateHealthCallback,
                           PirateHealthCallback) {
    Hurt(amount, getConfig(param).getHealth(level, upgradeRatio));
    if (health > 0) {
        Views().setPirateHealth(owner, id, health);
        return true;
    }
    // Dies without a DeathBlast, so the hull is spared.
    Anim(1);
    return false;
}

Gorilla::Gorilla(int id, Owner owner, Point spawn, PirateType type, int level)
    : BattleUnit(id, owner, spawn, type, level, 2) {
    SetOffset(spawn, 0, 0);
}

bool Gorilla::updateState(float deltaT, const GameParam& param, PiratePositionCallback cb) {
    const float s = frame == Owner::theirs ? -1.0f : 1.0f;
    Ship& enemy = Battle::otherShip(owner);
    int target = -1;
    int bestPos = INT_MIN;
    for (int i = 0; i < enemy.itemCount(); ++i) {
        const ItemController& item = enemy.item(i);
        if (item.getItemClass() != CxShared::ItemClass::Tower ||
            item.weaponType == CxShared::WeaponType::BaseTower || !item.isHealthy()) {
            continue;
        }
        // Among healthy towers still ahead, the one with the highest posIndex wins. s mirrors the
        // test: for theirs a tower is ahead when its x is greater than the unit's, for the other
        // side when it is smaller.
        if ((target == -1 || item.posIndex > bestPos) && s * (position.x - item.realPosition.x) > 0) {
            target = i;
            bestPos = item.posIndex;
        }
    }
    if (target == -1) {
        if (_lastTargettedTower != -1 && _lastTargettedTower != 0) {
            _lastTargettedTower = 0;
            Anim(0);
            firstShoot = true;
        }
    } else if (target != _lastTargettedTower) {
        _lastTargettedTower = target;
        Anim(0);
        firstShoot = true;
    }

    deviationFromRouteY = frame == Owner::theirs ? -0.8f : 0.8f;
    const auto& route = Route(param, frame);
    const auto next = static_cast<std::size_t>(positionInRoute + 1);
    // Checked before route[next] is read; without a further point there is nowhere to go and the
    // update ends with false.
    if (next >= route.size()) {
        return false;
    }
    float gx = route[next].x + deviationFromRouteX;
    float gy = route[next].y;
    bool atTower = false;
    if (target >= 0) {
        const Point& t = enemy.item(target).realPosition;
        // Once within 0.25 horizontally the unit leaves the route and heads for the tower, halting
        // 0.8 to one side of it vertically.
        if (std::fabs(position.x - t.x) < 0.25f) {
            gx = t.x;
            gy = t.y + deviationFromRouteY;
            atTower = true;
        }
    }
    // A false result is treated as having arrived at the goal.
    if (!StepTowards(gx, gy, getSpeed(param), deltaT)) {
        if (atTower) {
            Anim(1);
            // Arrival only starts the clock, so the first blow falls a full cool-down later.
            if (firstShoot) {
                firstShoot = false;
                lastFire = Now();
            } else if (CoolDownPassed(param)) {
                Anim(1);
                lastFire = Now();
                // A blow on a tower is worth a tenth of a hull hit: damage 5 takes 0.5 unless the
                // bubble shield stops it.
                const float hit = Damage(param) / 10.0f;
                if (!enemy.defendByBubbleShield(CxShared::WeaponType::Cannon, 1.0f, target, hit)) {
                    ItemController& tower = enemy.item(target);
                    tower.takeDamage(hit);
                    Views().updateHealth(enemy.owner, target, tower.health, true);
                }
            }
        } else {
            position = Point(gx, gy);
            // With 10 points and a stop of 2 this holds from positionInRoute 6, that is, standing
            // on point 7, the same one StopPointOfRoute gives. The index then no longer advances,
            // and the early return skips the position callback.
            if (positionInRoute + stopPoint + 2 >= static_cast<int>(route.size())) {
                if (CoolDownPassed(param)) {
                    Anim(2);
                    lastFire = Now();
                    HullHit(Damage(param));
                }
                return true;
            }
            positionInRoute += 1;
        }
    }
    if (cb != nullptr) {
        cb(id, owner, position);
    }
    return true;
}

// The caller owns the new unit. A type without a case here becomes a plain Pirate with none of the
// special behaviour above, so a new kind needs its own case.
std::unique_ptr<Pirate> CreatePirate(int id, Owner owner, Point spawn, PirateType type, int level) {
    switch (type) {
        case PirateType::Sawman:
            return std::make_unique<Sawman>(id, owner, spawn, type, level);
        case PirateType::Rider:
            return std::make_unique<Rider>(id, owner, spawn, type, level);
        case PirateType::Fly:
            return std::make_unique<Fly>(id, owner, spawn, type, level);
        case PirateType::Ampulance:
            return std::make_unique<Ampulance>(id, owner, spawn, type, level);
        case PirateType::Giant:
            return std::make_unique<Giant>(id, owner, spawn, type, level);
        case PirateType::Dragonfly:
            return std::make_unique<Dragonfly>(id, owner, spawn, type, level);
        case PirateType::RoboDrill:
            return std::make_unique<RoboDrill>(id, owner, spawn, type, level);
        case PirateType::FlyGirl:
            return std::make_unique<FlyGirl>(id, owner, spawn, type, level);
        case PirateType::Gorilla:
            return std::make_unique<Gorilla>(id, owner, spawn, type, level);
        case PirateType::BombHead:
            return std::make_unique<BombHead>(id, owner, spawn, type, level);
        case PirateType::TieHead:
            return std::make_unique<TieHead>(id, owner, spawn, type, level);
    }
    return std::make_unique<Pirate>(id, owner, spawn, type, level, EventHandler::globalCurrentTimestamp());
}

}  // namespace Korvane::CxClient
