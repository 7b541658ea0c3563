/*
 * Carries out the shots and special rules of the tower kinds that depart from the common
 * behaviour. The aimed kinds pick a unit through AimedChoice, store it in selectedTargetWId so
 * that the next tick prefers it, wait for their cool-down, call fire() to restart it and then deal
 * damage. A killed unit has to leave both the enemy ship's table and the view. The flame and shell
 * towers also keep state from tick to tick, namely heat and the closed shell.
 */
#include "battle/towers/TowerKinds.h"

#include <algorithm>
#include <vector>

#include "battle/Battle.h"
#include "battle/GeneralConfig.h"
#include "battle/TimeModule.h"

namespace Korvane::CxClient {

// As this template is defined here and not in the header, only code in this file can instantiate
// it.
template <class Reach>
int Tower::AimedChoice(Ship& otherShip, bool airOnly, Reach reaches) {
    int best = -1;
    int aim = -1;
    float nearest = 100000;
    const float range = fireRange();
    const GameParam& param = Param();
    for (auto& [k, unit] : otherShip.pirates) {
        if (airOnly && unit->getConfig(param).movementType != CxShared::MovementType::Air) {
            continue;
        }
        const float d2 = MeasureTo(*unit);
        // The first unit within reach, in table order, is a provisional aim. With range 9 and
        // reach 27, a unit at d2 = 20 turns the tower but leaves best at -1, so no shot follows.
        if (aim == -1) {
            aim = reaches(d2) ? k : -1;
        }
        // The target of the last tick wins over a nearer unit as long as it is in range, which
        // stops the tower from switching back and forth.
        if (k == selectedTargetWId && d2 < range) {
            best = aim = k;
            break;
        }
        if (d2 < nearest && d2 < range) {
            best = aim = k;
            nearest = d2;
        }
    }
    if (aim >= 0) {
        const Point at = (**otherShip.pirates.Find(aim)).position;
        Views().setRotationFrame(owner, index, at, false, -1);
    }
    return best;
}

namespace {

// The shot of an aimed tower at best: damage, removal of a killed unit, view fire and turn.
// Returns whether the unit survived; onSurvive runs before the view calls.
template <class OnSurvive>
bool AimedHit(Tower& tower, Ship& otherShip, int best, float damage, OnSurvive onSurvive) {
    Pirate& unit = **otherShip.pirates.Find(best);
    // Copied, because the unit may be removed below while the view still needs the place it was
    // hit.
    const Point at = unit.position;
    const bool alive = unit.takeDamage(damage, GeneralConfig::UpgradeRatio, Param(),
                                       &ItemController::OnPiratePain, &ItemController::OnPirateDeath);
    // From the removal on, the reference to the unit must not be used.
    if (alive) {
        onSurvive(unit);
    } else {
        otherShip.pirates.Remove(best);
    }
    IView& view = Views();
    view.fire(tower.owner, tower.index, at, false);
    view.setRotationFrame(tower.owner, tower.index, at, true, -1);
    if (!alive) {
        view.removePirate(otherShip.owner, best, true);
    }
    return alive;
}

}  // namespace

// The divisor runs from 1 at full health to 2 near zero. A configured 0.6 s gives 600 ms when
// healthy and 400 ms at half health.
float RagegunTower::getChargeTime() const {
    return config->chargeTime * 1000.0f * coolDownBoostFactor / ((1.0f - health) + 1.0f);
}

void AntiAirTower::checkAndFire(TickRandom&, double currentTimestamp, Ship&, Ship& otherShip) {
    const float reach = 3.0f * fireRange();
    const int best = AimedChoice(otherShip, true, [reach](float d2) { return d2 < reach; });
    // Stored even when it is -1, so a lost target isn't preferred in the next tick.
    selectedTargetWId = best;
    if (best < 0 || !ShotReady(currentTimestamp, best))
        return;
    fire(currentTimestamp);
    AimedHit(*this, otherShip, best, getDeviceDamage(0), [](Pirate&) {});
}

void BazookaTower::checkAndFire(TickRandom&, double currentTimestamp, Ship&, Ship& otherShip) {
    const double reach = static_cast<double>(fireRange()) * 1.2;
    const int best =
        AimedChoice(otherShip, false, [reach](float d2) { return reach > static_cast<double>(d2); });
    selectedTargetWId = best;
    if (best < 0 || !ShotReady(currentTimestamp, best))
        return;
    fire(currentTimestamp);
    const Point p = (**otherShip.pirates.Find(best)).position;
    IView& view = Views();
    view.fire(owner, index, p, false);
    view.setRotationFrame(owner, index, p, true, -1);

    const float radius = getTargetRadius();
    std::vector<int> killed;
    for (auto& [id, unit] : otherShip.pirates) {
        const float dy = unit->position.y - p.y;
        const float dx = unit->position.x - p.x;
        const float m = dy * dy + dx * dx;
        // The radius is compared with a squared distance. With radius 4, the target itself (m = 0)
        // takes full damage, a unit at distance 1 takes three quarters, and one at distance 2
        // none.
        if (radius > m) {
            const float damage = (radius - m) / radius * getDeviceDamage(0);
            if (!unit->takeDamage(damage, GeneralConfig::UpgradeRatio, Param(), &ItemController::OnPiratePain,
                                  &ItemController::OnPirateDeath)) {
                killed.push_back(id);
            }
        }
    }
    // Removal waits until the loop is done, so the table doesn't change while it is walked.
    for (int id : killed)
        RemoveUnit(otherShip, id);
}

bool FreezeTower::_isFreezeTimeOver(double currentTimestamp) const {
    // Counts from the latest shot, because fire() sets coolDownTimestamp.
    return currentTimestamp - coolDownTimestamp > static_cast<double>(config->endurance * 1000.0f);
}

void FreezeTower::ReleaseLatest(Ship& otherShip) {
    // The lookup covers both the initial -1 and a unit that has since left the table.
    if (auto* unit = otherShip.pirates.Find(_latestFreezedUnit)) {
        (*unit)->speedFreezeMultiplier = 1;
        Views().setPirateFreezed(otherShip.owner, _latestFreezedUnit, false);
    }
}

void FreezeTower::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) {
    Tower::updateState(rnd, currentTimestamp, ship, otherShip);
    if (_isFreezeTimeOver(currentTimestamp)) {
        ReleaseLatest(otherShip);
    }
}

void FreezeTower::OnDestroy() {
    // Gives the slowed unit its speed back before the common teardown.
    ReleaseLatest(Battle::otherShip(owner));
    Tower::OnDestroy();
}

void FreezeTower::checkAndFire(TickRandom&, double currentTimestamp, Ship&, Ship& otherShip) {
    const float reach = 3.0f * fireRange();
    const int best = AimedChoice(otherShip, false, [reach](float d2) { return d2 < reach; });
    selectedTargetWId = best;
    if (best < 0 || !ShotReady(currentTimestamp, best))
        return;
    fire(currentTimestamp);
    AimedHit(*this, otherShip, best, getDeviceDamage(0), [&](Pirate& unit) {
        unit.speedFreezeMultiplier = 0.1f;
        _latestFreezedUnit = unit.id;
        Views().setPirateFreezed(otherShip.owner, unit.id, true);
    });
}

void LaserTower::checkAndFire(TickRandom&, double currentTimestamp, Ship&, Ship& otherShip) {
    const float reach = 3.0f * fireRange();
    const int best = AimedChoice(otherShip, false, [reach](float d2) { return d2 < reach; });
    // _lastTargettedIndex changes only with a shot, so the ramp stays at its minimum until the new
    // target is first hit. The switch also costs a wait: addChargeTime 0.4 without a boost gives
    // 200 ms since the last shot.
    if (best != _lastTargettedIndex) {
        _infernoDamageRatio = MinDamageMultiplier;
        const float wait = config->addChargeTime * coolDownBoostFactor * 500.0f;
        if (currentTimestamp - coolDownTimestamp < static_cast<double>(wait))
            return;
    }
    selectedTargetWId = best;
    if (best < 0)
        return;
    if (!(currentTimestamp - coolDownTimestamp > static_cast<double>(getChargeTime())))
        return;
    _lastTargettedIndex = best;
    // Raised before the shot, so the first hit on a new target uses 0.2 and later ones 0.3, 0.4
    // and so on up to 2.
    _infernoDamageRatio = std::min(_infernoDamageRatio + 0.1f, MaxDamageMultiplier);
    fire(currentTimestamp);
    AimedHit(*this, otherShip, best, _infernoDamageRatio * getDeviceDamage(0), [](Pirate&) {});
}

void FlameTower::checkAndFire(TickRandom&, double currentTimestamp, Ship&, Ship& otherShip) {
    _fired = false;
    const bool burn = currentTimestamp - coolDownTimestamp > static_cast<double>(getChargeTime());
    // Sets the clock so that the next burn is due after getAddChargeTime(). If a unit is hit
    // below, fire() overrides this and a full charge time has to pass.
    if (burn) {
        coolDownTimestamp =
            currentTimestamp - static_cast<double>(getChargeTime()) + static_cast<double>(getAddChargeTime());
    }
    const float range = fireRange();
    IView& view = Views();
    std::vector<int> killed;
    for (auto& [k, unit] : otherShip.pirates) {
        const float d2 = MeasureTo(*unit);
        const bool hit = range > d2;
        if (hit)
            view.fire(owner, index, Point(0, 0), false);
        // Heat builds before anything burns: with range 4, a unit ahead at d2 = 6 sets _fired but
        // takes no damage.
        if (d2 < range + range && IsAhead(*unit)) {
            view.fire(owner, index, Point(0, 0), false);
            _fired = true;
        }
        if (burn && hit) {
            fire(currentTimestamp);
            if (!unit->takeDamage(getDeviceDamage(0), GeneralConfig::UpgradeRatio, Param(),
                                  &ItemController::OnPiratePain, &ItemController::OnPirateDeath)) {
                killed.push_back(k);
                view.removePirate(otherShip.owner, k, true);
            }
        }
    }
    for (int id : killed)
        otherShip.pirates.Remove(id);
}

void FlameTower::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) {
    Tower::updateState(rnd, currentTimestamp, ship, otherShip);
    // Heating is twice as fast as cooling. From zero, seven firing ticks give 0.56 and the eighth
    // 0.64, which crosses the limit of 0.6 below.
    _temprature = _fired ? std::min(_temprature + 0.08f, 1.0f) : std::max(_temprature - 0.04f, 0.0f);
    if (!isHealthyAndUp()) {
        _temprature = 0;
    }
    IView& view = Views();
    if (static_cast<double>(_temprature) > 0.6 && isHealthy()) {
        // At a heat of 0.64 the tower loses 0.0064 of its health in this tick. The call with zero
        // damage then runs the common damage handling on the lowered value.
        health += _temprature * -0.01f;
        takeDamage(0);
        view.updateHealth(owner, index, health, true);
        view.SetTemprature(owner, index, _temprature, true);
    } else {
        view.SetTemprature(owner, index, _temprature, false);
    }
}

void ShellTower::takeDamage(float value) {
    // Zero passes through, so a call that deals no damage still reaches the common handling.
    if (isShellActive && value > 0) {
        Views().SwitchShellTowerShell(owner, index, true, true);
        return;
    }
    Tower::takeDamage(value);
}

void ShellTower::checkAndFire(TickRandom&, double currentTimestamp, Ship&, Ship& otherShip) {
    bool passedStop = false;
    const int best = ChooseTarget(otherShip, fireRange(), passedStop);
    IView& view = Views();
    // The shell is settled before the passedStop return, so it opens and closes even in ticks when
    // the tower may not shoot. Each tick with a unit in range restarts the 1000 ms wait before
    // closing.
    if (targetingRangePirate != -1) {
        if (isShellActive)
            view.SwitchShellTowerShell(owner, index, false, false);
        isShellActive = false;
        _shellCooldown = TimeModule::currentTime();
    } else if (TimeModule::currentTime() - _shellCooldown > 1000) {
        if (!isShellActive)
            view.SwitchShellTowerShell(owner, index, true, false);
        isShellActive = true;
    }
    if (passedStop)
        return;
    FireAtChosen(currentTimestamp, otherShip, best);
}

}  // namespace Korvane::CxClient
