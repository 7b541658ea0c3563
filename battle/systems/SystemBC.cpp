/*
 * Runs the activation cycle of the ship systems that act on one tower, the item at
 * selectedTargetWId. On each tick an idle, charged system may choose a target and post a
 * RequestActivate event; an active one does its work, spends health, which serves as its remaining
 * charge, and posts Deactivate when finished. Booster and Repair work by setting fields the tower
 * itself reads, Healer by posting Heal events, and Tesla does its damage at the moment of
 * activation. Random draws come from the tick's shared generator, so their number and order in
 * each branch matter.
 */
#include "battle/systems/SystemBC.h"

#include <algorithm>
#include <vector>

#include "battle/Battle.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/towers/Tower.h"

namespace Korvane::CxClient {

namespace {

// The owner and gid name the system itself. The tid is the target tower for a request or a heal,
// and the system's own index for a deactivation.
BattleEvent SystemEvent(const ItemController& system, EventType t, double tm, int tid) {
    BattleEvent e;
    e.eid = 0;
    e.t = t;
    e.o = system.owner;
    e.gid = system.index;
    e.tm = tm;
    e.v = 0;
    e.tid = tid;
    return e;
}

// The tower a system serves, or null when its slot holds no tower any more.
Tower* ServedTower(Ship& ship, int index) {
    // An item that is not a Tower also gives null, so callers must check the result before use.
    return ship.HasItem(index) ? dynamic_cast<Tower*>(&ship.item(index)) : nullptr;
}

}  // namespace

// Adding, dropping or reordering calls shifts the draws that follow in the same tick.
double SystemBC::Jitter(TickRandom& rnd) {
    return rnd.NextDouble() * static_cast<double>(GeneralConfig::delayMultiplierConstant);
}

bool SystemBC::IsOfflineBot(const Ship& ship) const {
    return ship.owner == Owner::theirs && CxClient::State().general.isOfflineMode;
}

// For any ship but the offline bot's it returns true and leaves the target alone. One tower is
// drawn and then tested, with no second try: with towers at 0.9 and 0.3 and a test of h > 0.5,
// drawing the second gives -1. True therefore does not mean that a target was found.
template <class Test>
bool SystemBC::BotPick(TickRandom& rnd, Ship& ship, Test test) {
    if (!IsOfflineBot(ship))
        return true;
    const auto towers = EventHandler::getWeaponsOfClass(ship, WeaponClass::Tower);
    if (towers.empty()) {
        selectedTargetWId = -1;
        return false;
    }
    const int pick = towers[static_cast<std::size_t>(rnd.Next(0, static_cast<std::int32_t>(towers.size())))];
    selectedTargetWId = test(ship.item(pick).health) ? pick : -1;
    return true;
}

// The state changes at once, without waiting for the event to be handled.
void SystemBC::End(double tm) {
    isReserved = 0;
    state = State::Deactive;
    EventHandler::addEvent(SystemEvent(*this, EventType::Deactivate, tm, index));
}

// Leaves the state alone; callers set Charging themselves so that the next tick does not request
// again.
void SystemBC::Request(double tm) {
    EventHandler::addEvent(SystemEvent(*this, EventType::RequestActivate, tm, selectedTargetWId));
}

void Booster::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship&) {
    if (state == State::Deactive && health >= 1) {
        // A bot without a tower stays Deactive and tries again next tick.
        if (!BotPick(rnd, ship, [](float h) { return h > 0.5f; }))
            return;
        state = State::Charging;
        Request(currentTimestamp + Jitter(rnd) + 0.3);
    } else if (state == State::Active) {
        // A full charge lasts endurance: with an endurance of 10 and a refreshTime of 0.1, each
        // tick takes 0.01, about 100 ticks in all.
        health += (-1.0f / config->endurance) * GeneralConfig::refreshTime;
        Tower* tower = ServedTower(ship, selectedTargetWId);
        if (tower != nullptr) {
            tower->coolDownBoostFactor = config->addChargeTime;
            // The boost grows with the system's lead in levels over the tower. With a ratio of
            // 1.1, system level 5, tower level 3 and device damage 1.5 it is 1.5 x 1.21 = 1.815.
            tower->damageBoostFactor = config->deviceDamage *
                                       PowF(GeneralConfig::UpgradeRatio, static_cast<float>(level)) /
                                       PowF(GeneralConfig::UpgradeRatio, static_cast<float>(tower->level));
        }
        // Clamping makes the exact comparison with 0 below reliable.
        health = std::max(0.0f, health);
        if (tower == nullptr || !tower->isHealthy())
            health = 0;
        if (health == 0) {
            // The tower multiplies by these factors whenever it computes its charge time and
            // damage, so they must return to 1 or the boost would outlast the charge.
            if (tower != nullptr) {
                tower->coolDownBoostFactor = 1;
                tower->damageBoostFactor = 1;
            }
            End(currentTimestamp + Jitter(rnd));
        }
        Views().updateHealth(owner, index, health, true);
    }
}

void BubbleShield::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship&) {
    if (state == State::Deactive && health >= 1) {
        state = State::Charging;
        BotPick(rnd, ship, [](float h) { return h > 0.5f; });
        if (selectedTargetWId != -1)
            Request(currentTimestamp + Jitter(rnd));
    } else if (state == State::Active) {
        // Steps times their spacing: 20 steps of 0.5 make a duration of 10.
        const float duration = config->addChargeTime * static_cast<float>(config->firesPerCargoLoad);
        health += (-1.0f / duration) * GeneralConfig::refreshTime;
        health = std::max(0.0f, health);
        Tower* tower = ServedTower(ship, selectedTargetWId);
        // Losing the tower empties the shield, which ends it just below.
        if (health > 0 && (tower == nullptr || !tower->isHealthy()))
            health = 0;
        if (health == 0)
            End(currentTimestamp + Jitter(rnd));
        Views().updateHealth(owner, index, health, true);
    }
}

// Hits drain the same health as time does, so the shield ends with whichever empties it first. No
// tick generator is at hand here, so the event gets the full delay constant instead of a random
// part of it.
void BubbleShield::takeDamage(float value) {
    ItemController::takeDamage(value);
    IView& view = Views();
    view.shootShield(owner, index);
    if (health == 0) {
        isReserved = 0;
        state = State::Deactive;
        EventHandler::addEvent(SystemEvent(*this, EventType::Deactivate,
                                           EventHandler::globalCurrentTimestamp() +
                                               static_cast<double>(GeneralConfig::delayMultiplierConstant),
                                           index));
    }
    view.updateHealth(owner, index, health, true);
}

void Healer::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship&) {
    if (state == State::Deactive && health == 1) {
        // The bot heals only a tower below 0.4; otherwise the system stays Deactive and draws
        // again next tick.
        BotPick(rnd, ship, [](float h) { return static_cast<double>(h) < 0.4; });
        if (selectedTargetWId != -1) {
            state = State::Charging;
            Request(currentTimestamp + Jitter(rnd));
        }
    } else if (state == State::Active && isSystemAvailable(currentTimestamp)) {
        // Restarts the cooldown, so one heal is posted per interval, each costing one step of the
        // charge.
        coolDownTimestamp = currentTimestamp;
        EventHandler::addEvent(
            SystemEvent(*this, EventType::Heal, rnd.NextDouble() + currentTimestamp, selectedTargetWId));
        health = useOneArmor();
        Views().updateHealth(owner, index, health, true);
        if (health <= 0)
            End(currentTimestamp + Jitter(rnd));
    }
}

void Repair::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship&) {
    if (state == State::Deactive && health == 1) {
        BotPick(rnd, ship, [](float h) { return static_cast<double>(h) < 0.25; });
        if (selectedTargetWId != -1) {
            state = State::Charging;
            Request(currentTimestamp + Jitter(rnd));
        }
        return;
    }
    if (state != State::Active || !isSystemAvailable(currentTimestamp))
        return;
    IView& view = Views();
    Tower* tower = ServedTower(ship, selectedTargetWId);
    if (tower != nullptr) {
        // The repair is reserved once. Without the flag, a repair the tower had just consumed
        // would be written again on the next pass.
        if (!hasReservedForRepair) {
            tower->RepairHeal = getDeviceDamage(0);
            hasReservedForRepair = true;
        }
        coolDownTimestamp = currentTimestamp;
        health = useOneArmor();
        view.updateHealth(owner, index, health, true);
        // A tower that is already down is revived now rather than at its next hit.
        if (!tower->isHealthy())
            tower->OnDestroy();
        // Keeps waiting while there is charge left and the tower has not used the repair; a
        // RepairHeal of 0 means it was used.
        if (isHealthy() && tower->RepairHeal != 0)
            return;
        if (tower->RepairHeal == 0)
            view.aimAtTarget(owner, index, 0);
        // Withdraws an unused repair when the charge runs out, so the tower cannot revive later
        // for free.
        tower->RepairHeal = 0;
    }
    health = 0;
    view.updateHealth(owner, index, 0, true);
    End(currentTimestamp + Jitter(rnd));
}

void Tesla::updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship&) {
    if (state == State::Deactive && health >= 1) {
        state = State::Charging;
        // Drops the charge below the 1 asked for above, so the system cannot start again until it
        // is refilled.
        health -= 0.01f;
        if (IsOfflineBot(ship)) {
            const auto towers = EventHandler::getWeaponsOfClass(ship, WeaponClass::Tower);
            selectedTargetWId =
                towers.empty()
                    ? -1
                    : towers[static_cast<std::size_t>(rnd.Next(0, static_cast<std::int32_t>(towers.size())))];
        }
        Request(currentTimestamp + Jitter(rnd) + 0.3);
    } else if (state == State::Active) {
        // The system is Deactive from this tick on; only the event is dated about 2000 ms later.
        End(currentTimestamp + Jitter(rnd) + 2000);
        Views().updateHealth(owner, index, health, true);
    }
}

void Tesla::activate() {
    state = State::Active;
    Ship& ship = Battle::ship(owner);
    // The tower may have gone between the request and the activation.
    if (!ship.HasItem(selectedTargetWId))
        return;
    ItemController& tower = ship.item(selectedTargetWId);
    IView& view = Views();
    tower.takeDamage(getDeviceDamage(0));
    view.updateHealth(owner, selectedTargetWId, tower.health, true);
    Ship& enemy = Battle::otherShip(owner);
    const float radius = getTargetRadius();
    // Ids are collected first because removing units inside the loop would change the container
    // being walked.
    std::vector<int> killed;
    for (auto& [id, unit] : enemy.pirates) {
        const float dy = unit->position.y - tower.realPosition.y;
        const float dx = unit->position.x - tower.realPosition.x;
        // The radius is compared with a squared distance, so a value of 100 reaches units closer
        // than 10. The test comes first, so units outside take no damage.
        if (radius > dy * dy + dx * dx &&
            !unit->takeDamage(getDeviceDamage(0), GeneralConfig::UpgradeRatio, Param(),
                              &ItemController::OnPiratePain, &ItemController::OnPirateDeath)) {
            killed.push_back(id);
        }
    }
    for (int id : killed) {
        enemy.pirates.Remove(id);
        view.removePirate(enemy.owner, id, true);
    }
}

}  // namespace Korvane::CxClient
