/*
 * Picks and announces a weapon's target, and turns a rocket weapon's shot into timed explosions.
 * Both go out as events through EventHandler::addEvent: updateState queues an Aim, and
 * addExplodeEvent takes a shot and queues one Explode per tower hit. Only Parasite also changes
 * the other ship directly, by cutting the health of its systems.
 */
#include "battle/weapons/Weapon.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/systems/SystemBC.h"

namespace Korvane::CxClient {

namespace {

BattleEvent ExplodeAt(const BattleEvent& shot, double tm, float v, int tid) {
    BattleEvent e;
    e.eid = 0;
    e.t = EventType::Explode;
    e.o = shot.o;
    e.gid = shot.gid;
    e.tm = tm;
    e.v = v;
    e.tid = tid;
    return e;
}

}  // namespace

void Weapon::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) {
    if (!isAvailable())
        return;
    // In offline mode the enemy has no player to aim for it, so a random tower is drawn each time.
    // With no tower left nothing is aimed.
    if (ship.owner == Owner::theirs && State().general.isOfflineMode) {
        const auto towers = EventHandler::getWeaponsOfClass(otherShip, WeaponClass::Tower);
        if (towers.empty())
            return;
        selectedTargetWId =
            towers[static_cast<std::size_t>(rnd.Next(0, static_cast<std::int32_t>(towers.size())))];
    }
    // The chosen item may be gone by now. Returning here also leaves rnd untouched, so a weapon
    // without a target uses up no timestamp draw.
    if (!otherShip.HasItem(selectedTargetWId))
        return;
    BattleEvent aim;
    aim.eid = 0;
    aim.t = EventType::Aim;
    aim.o = ship.owner;
    aim.gid = index;
    aim.tm = rnd.NextDouble() + currentTimestamp;
    aim.v = 0;
    aim.tid = selectedTargetWId;
    EventHandler::addEvent(aim);
}

void Parasite::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) {
    if (health > 0 && health < 1) {
        for (int i = 0; i < otherShip.itemCount(); ++i) {
            ItemController& item = otherShip.item(i);
            if (item.selectedTargetWId != selectedTargetWId || item.getItemClass() != ItemClass::System) {
                continue;
            }
            auto* system = dynamic_cast<SystemBC*>(&item);
            // The float nearest to 0.00002 lies just below it, so a system already drained fails
            // this test and is not written again.
            if (system != nullptr && system->state == SystemBC::State::Active &&
                static_cast<double>(system->health) > 0.00002) {
                system->health = 0.00002f;
            }
        }
    }
    // Runs last because the base may draw a new target; the drain above still uses the previous
    // one.
    Weapon::updateState(rnd, currentTimestamp, ship, otherShip);
}

void RainRocket::addExplodeEvent(const BattleEvent& shootEvent, Ship& otherShip, ItemController& target) {
    const auto towers = EventHandler::getWeaponsOfClass(otherShip, WeaponClass::Tower);
    // Seeding from the shot's own time makes the same shot pick the same towers when it is
    // replayed.
    CxShared::Random r(EventHandler::TickSeed(shootEvent.tm));
    const float addCharge = config->addChargeTime;
    for (int i = 0; i < config->shotsPerCharge; ++i) {
        const float o = 1000.0f * static_cast<float>(i);
        if (towers.empty())
            continue;
        // Drawn for the first rocket too, though it goes to the aimed tower; skipping that draw
        // would shift every later pick.
        const int picked =
            towers[static_cast<std::size_t>(r.Next(0, static_cast<std::int32_t>(towers.size())))];
        const int rocketTarget = i == 0 ? target.index : picked;
        // Presentation of the rocket (Fire) belongs to the weapon's view: a shot towards the tower.
        Views().fire(owner, index, otherShip.item(rocketTarget).realPosition, true);
        // With addChargeTime 0.5 the rockets land 3000, 3500 and 4000 ms after the shot.
        const double tm = (shootEvent.tm + 3000.0) + static_cast<double>(addCharge * o);
        EventHandler::addEvent(ExplodeAt(shootEvent, tm, 1.0f, rocketTarget));
    }
}

void RocketLauncher::addExplodeEvent(const BattleEvent& shootEvent, Ship& otherShip, ItemController& target) {
    Views().fire(owner, index, target.realPosition, true);
    const float radius = getTargetRadius();
    const double delay = static_cast<double>(config->addChargeTime * 1000.0f);
    for (int i : EventHandler::getWeaponsOfClass(otherShip, WeaponClass::Tower)) {
        const Point& p = otherShip.item(i).realPosition;
        const float dx = p.x - target.realPosition.x;
        const float dy = p.y - target.realPosition.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (dist > 2 * radius)
            continue;
        // The target itself is found here, at distance zero. With radius 1.5, a tower at 1.0 takes
        // side damage and one at 2.0 nothing.
        if (static_cast<double>(dist) < 0.01) {
            EventHandler::addEvent(ExplodeAt(shootEvent, shootEvent.tm + delay, 1.0f, i));
        } else if (dist < radius) {
            EventHandler::addEvent(ExplodeAt(shootEvent, shootEvent.tm + delay, SideDamageMultiplier, i));
        }
    }
}

}  // namespace Korvane::CxClient
