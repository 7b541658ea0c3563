/*
 * Runs a tower tick by tick: it updates its health, or brings it back some time after destruction,
 * then picks an enemy unit, waits out the reload and shoots. Health is a fraction of the full
 * value, at most 1, and below 0.01 the tower counts as destroyed. Damage passes through
 * takeDamage, where a negative value heals, and reaches OnDestroy when nothing is left. Ship
 * systems influence the tower through its boost factors and RepairHeal. Distances are kept squared
 * throughout, and so is the range they are compared with.
 */
#include "battle/towers/Tower.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/GeneralConfig.h"
#include "battle/TimeModule.h"

namespace Korvane::CxClient {

Tower::Tower(const ItemController& baseObj) : ItemController(baseObj) {}

// Same limit as in takeDamage, which sets anything smaller to 0.
bool Tower::isHealthy() const {
    return static_cast<double>(health) >= 0.01;
}

float Tower::getChargeTime() const {
    return config->chargeTime * 1000.0f * coolDownBoostFactor;
}

float Tower::getDeviceDamage(int levelOffset) const {
    return ItemController::getDeviceDamage(levelOffset) * damageBoostFactor;
}

bool Tower::isCoolTimeOver(double currentTimestamp) const {
    return currentTimestamp - coolDownTimestamp > static_cast<double>(getChargeTime());
}

// The vertical distance counts only up to route position 2. With dx 3 and dy 4 the result is 25
// there and 9 further on.
float Tower::MeasureTo(const Pirate& unit) const {
    const float dx = realPosition.x - unit.position.x;
    const float dy = unit.positionInRoute <= 2 ? realPosition.y - unit.position.y : 0.0f;
    return dy * dy + dx * dx;
}

// The comparison flips with the side of the frame the tower stands on. This is not the negation of
// HasPassed: at equal x both are false.
bool Tower::IsAhead(const Pirate& unit) const {
    return Frame(owner) == Owner::ours ? unit.position.x < realPosition.x : unit.position.x > realPosition.x;
}

bool Tower::HasPassed(const Pirate& unit) const {
    return Frame(owner) == Owner::ours ? unit.position.x > realPosition.x : unit.position.x < realPosition.x;
}

void Tower::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) {
    // The first tick only notes the time, and the tower stays idle for 1000 ms after it.
    if (_justInstantiated) {
        _justInstantiated = false;
        _instantiationTime = currentTimestamp;
        return;
    }
    if (currentTimestamp - _instantiationTime < 1000) {
        return;
    }
    IBoard& board = BoardServices();
    if (!_justHighlighted) {
        board.UpdateHighlights();
        _justHighlighted = true;
    }
    if (isHealthy()) {
        _counter += 1;
        _previousHealth = health;
        // Refreshed on each healthy tick, so the recovery time below runs from the last tick the
        // tower was up.
        LastTimeHealthy = TimeModule::currentTime();
        const float regeneration = Param().healthRegenerationFactor;
        if (_counter % 2 == 0 && _counter >= 1 && weaponType != WeaponType::BaseTower && regeneration > 0) {
            health = std::min(health - regeneration, 1.0f);
            takeDamage(0);
            Views().updateHealth(owner, index, health, false);
        }
    } else if (TimeModule::currentTime() - LastTimeHealthy > GeneralConfig::TowerRecoveryTime) {
        // Gives back the count that takeDamage took when the tower fell.
        ship.numHealthyTower += 1;
        health += 0.5f;
        // A negative RepairHeal adds to the half health just restored; it is cleared below so that
        // it counts once.
        takeDamage(RepairHeal);
        RepairSpeedMultiplier = 1;
        RepairHeal = 0;
        Views().updateHealth(owner, index, health, true);
        board.UpdateHighlights();
    }
    if (isAvailable() && isHealthy()) {
        checkAndFire(rnd, currentTimestamp, ship, otherShip);
    }
}

// Damage is turned into a share of full health at this level. With a conversion rate and boost of
// 1, 50 damage against 200 takes 0.25.
void Tower::takeDamage(float value) {
    const float old = health;
    const float full = config->getHealth(level, GeneralConfig::UpgradeRatio);
    health = old - (GeneralConfig::WeaponHealthConversionRate * value) / (healthBoostFactor * full);
    if (static_cast<double>(health) < 0.01) {
        health = 0;
    }
    health = std::min(health, 1.0f);
    // Only the step from above 0 to 0 lowers the count, so further hits on a destroyed tower do
    // not lower it again.
    if (old > 0 && health == 0) {
        BoardServices().UpdateHighlights();
        Battle::ship(owner).numHealthyTower -= 1;
    }
    if (health <= 0) {
        OnDestroy();
    }
}

void Tower::OnDestroy() {
    if (static_cast<double>(health) >= 0.01) {
        return;
    }
    if (RepairHeal < 0) {
        // A reserved repair revives the tower at once; it is consumed before it is applied.
        const float amount = RepairHeal;
        // takeDamage calls back into OnDestroy if the health is still 0 afterwards; with
        // RepairHeal left set, that would recurse without end.
        RepairHeal = 0;
        health = 0;
        IView& view = Views();
        view.updateHealth(owner, index, 0, true);
        takeDamage(amount);
        view.explodeNUpdateHealthWithDelay(owner, index, health, 0);
        BoardServices().UpdateHighlights();
        return;
    }
    ItemController::OnDestroy();
}

// Returns the unit to shoot, or -1. targetingRangePirate is the unit the gun points at, which may
// still be out of range.
int Tower::ChooseTarget(Ship& otherShip, float preAimReach, bool& passedStop) {
    passedStop = false;
    int best = -1;
    float nearest = 100000;
    const float range = fireRange();
    for (auto& [k, unit] : otherShip.pirates) {
        const float d2 = MeasureTo(*unit);
        // The current target is kept while in range even if another is nearer: with a range of
        // 100, a target at 90 wins over a unit at 10.
        if (k == selectedTargetWId && d2 < range) {
            targetingRangePirate = k;
            best = k;
            break;
        }
        if (d2 < nearest && d2 < range) {
            targetingRangePirate = k;
            best = k;
            nearest = d2;
        } else if (targetingRangePirate == -1 && d2 < preAimReach && IsAhead(*unit)) {
            targetingRangePirate = k;
        }
    }
    if (targetingRangePirate >= 0) {
        auto* aimed = otherShip.pirates.Find(targetingRangePirate);
        if (aimed != nullptr) {
            // Nothing is in range and the aimed unit has gone by, so both choices are dropped and
            // the caller skips this tick's shot.
            if (best == -1 && HasPassed(**aimed)) {
                selectedTargetWId = -1;
                targetingRangePirate = -1;
                passedStop = true;
            } else {
                const Point at = (*aimed)->position;
                Views().setRotationFrame(owner, index, at, false, targetingRangePirate);
            }
        } else {
            targetingRangePirate = -1;
        }
    }
    return best;
}

bool Tower::ShotReady(double currentTimestamp, int best) {
    if (!(currentTimestamp - coolDownTimestamp > static_cast<double>(getChargeTime()))) {
        return false;
    }
    if (best != _lastTargettedIndex) {
        _lastTargettedIndex = best;
        // A new target costs only the additional charge time. With a charge of 1000, an addition
        // of 300 and the time at 5000, this stores 4300, so the shot comes after 5300.
        coolDownTimestamp =
            currentTimestamp - static_cast<double>(getChargeTime()) + static_cast<double>(getAddChargeTime());
        return false;
    }
    return true;
}

void Tower::FireAtChosen(double currentTimestamp, Ship& otherShip, int best) {
    // Stored even when no shot follows, so that ChooseTarget holds on to this unit next tick.
    selectedTargetWId = best;
    if (best < 0 || !ShotReady(currentTimestamp, best)) {
        return;
    }
    fire(currentTimestamp);
    // best must be an id still in the list, since the result of Find is not checked.
    Pirate& unit = **otherShip.pirates.Find(best);
    // Copied because the unit may be removed before the view needs its position.
    const Point at = unit.position;
    const bool alive = unit.takeDamage(getDeviceDamage(0), GeneralConfig::UpgradeRatio, Param(),
                                       &ItemController::OnPiratePain, &ItemController::OnPirateDeath);
    if (!alive) {
        otherShip.pirates.Remove(best);
    }
    IView& view = Views();
    view.fire(owner, index, at, false);
    view.setRotationFrame(owner, index, at, true, best);
    if (!alive) {
        view.removePirate(otherShip.owner, best, true);
    }
}

void Tower::checkAndFire(TickRandom&, double currentTimestamp, Ship&, Ship& otherShip) {
    bool passedStop = false;
    // Both values are squared, so 1.7 here means aiming at about 1.3 times the firing distance.
    const int best = ChooseTarget(otherShip, 1.7f * fireRange(), passedStop);
    if (passedStop) {
        return;
    }
    FireAtChosen(currentTimestamp, otherShip, best);
}

void Tower::RemoveUnit(Ship& otherShip, int id) {
    otherShip.pirates.Remove(id);
    Views().removePirate(otherShip.owner, id, true);
}

}  // namespace Korvane::CxClient
