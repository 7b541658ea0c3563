/*
 * Keeps the rules of one ship: hull damage and its phases, shields, tie-break spawns, and the
 * slots of items and units. Hull health is a fraction from 0 to 1, and damage is scaled by the
 * ship's level before it is taken off. Items are addressed by their index in the item list, which
 * also serves as the key of the shield table. Changes that show are passed on to the views and the
 * board, and a hull that falls ends the battle.
 */
#include "battle/Ship.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/systems/SystemBC.h"
#include "battle/units/UnitKinds.h"

namespace Korvane::CxClient {

Owner Ship::FrameOwner() const {
    return Frame(owner);
}

Ship::Ship(Owner owner) : owner(owner) {
    State().services.cache->SetShipHealthPhase(owner, GetHealthPhase());
}

// The bounds are strict, so a value exactly on one belongs to the worse phase: 0.66f is already
// phase 1.
int Ship::GetHealthPhase(float h) {
    if (h > 0.66f)
        return 0;
    if (h > 0.33f)
        return 1;
    if (h > 0.001f)
        return 2;
    return 3;
}

void Ship::decreaseHealth(float value) {
    const float old = hullHealth;
    hullHealth = old - GeneralConfig::HullHealthDamageConversionRate * value / getBaseHealth();
    hullHealth = std::max(hullHealth, 0.0f);
    if (static_cast<double>(hullHealth) < 0.001) {
        hullHealth = 0;
    }
    updateHealthBarView();
    const int c = GetHealthPhase();
    IBoard& board = BoardServices();
    // Phases 1 and 2 are reported on crossing a bound, not on each hit. A single hit from 0.9 to
    // 0.2 reports phase 2 alone, and a hull healed back over a bound can report that phase again.
    if (old > 0.66f && c == 1) {
        board.ShipDamagePhase(owner, 1);
    } else if (old > 0.33f && c == 2) {
        board.ShipDamagePhase(owner, 2);
    }
    if (c == 3) {
        EventHandler::inBattle() = false;
        EventHandler::inBattleAndConnected() = false;
        // Reported once per ship; the battle itself ends once, at the first hull to fall.
        if (!phase3Reported) {
            // Set before the calls below, so a further hit raised from inside them cannot report
            // the fall twice.
            phase3Reported = true;
            board.ShipDamagePhase(owner, 3);
            Battle::EndBattle(owner, true);
        }
    }
}

void Ship::addHealth(float value) {
    hullHealth = std::min(hullHealth + GeneralConfig::HullHealthDamageConversionRate * value, 1.0f);
    updateHealthBarView();
}

// Level 1 gives 1, and each further level multiplies by UpgradeRatio, so the same damage takes a
// smaller fraction off a higher-level hull.
float Ship::getBaseHealth() const {
    return PowF(GeneralConfig::UpgradeRatio, static_cast<float>(xpLevel - 1));
}

void Ship::updateHealthBarView() const {
    Views().updateHealthBar(owner, hullHealth, getBaseHealth());
}

void Ship::addEnergy(float value) {
    energy = std::min(energy + GeneralConfig::ManaConversionRate * value, 1.0f);
}

void Ship::damageWeapon(float value, int gunId) {
    if (!HasItem(gunId))
        return;
    ItemController& target = item(gunId);
    target.takeDamage(value);
    Views().updateHealth(owner, gunId, target.health, true);
}

bool Ship::isWeaponHealthy(int gunId) const {
    return HasItem(gunId) && item(gunId).health >= GeneralConfig::CriticalWeaponHealthThreshold;
}

float Ship::isWeaponShieldable(WeaponType kind) {
    switch (kind) {
        case WeaponType::Cannon:
        case WeaponType::FastFreeze:
        case WeaponType::RocketLauncher:
        case WeaponType::MiniCannon:
        case WeaponType::RainRocket:
        case WeaponType::Gatling:
            return 1;
        default:
            return 0;
    }
}

bool Ship::defendByBubbleShield(WeaponType bulletType, float damageRatio, int targetWId, float damage) {
    if (isWeaponShieldable(bulletType) == 0) {
        return false;
    }
    for (auto& [shieldId, active] : shieldGunIds) {
        if (!active || !HasItem(shieldId))
            continue;
        ItemController& candidate = item(shieldId);
        // PutItem can replace the item in a slot without touching shieldGunIds, so an entry may
        // name something that is no longer a shield.
        if (candidate.weaponType != WeaponType::BubbleShield)
            continue;
        auto* shield = dynamic_cast<BubbleShield*>(&candidate);
        if (shield != nullptr && shield->canDefendAt(targetWId)) {
            shield->takeDamage(damageRatio * damage);
            return true;
        }
    }
    return false;
}

void Ship::activateShield(int shieldId) {
    auto* shield = HasItem(shieldId) ? dynamic_cast<BubbleShield*>(&item(shieldId)) : nullptr;
    if (shield == nullptr) {
        LogBattle(LogLevel::Error, "Ship", "activateShield: the item is not a bubble shield");
        return;
    }
    shield->activate();
    shieldGunIds[shieldId] = true;
}

void Ship::activateSystem(int sId) {
    auto* system = HasItem(sId) ? dynamic_cast<SystemBC*>(&item(sId)) : nullptr;
    if (system == nullptr) {
        LogBattle(LogLevel::Error, "Ship", "activateSystem: the item is not a system");
        return;
    }
    system->activate();
}

void Ship::deactivateShield(int shieldId) {
    bool* entry = shieldGunIds.Find(shieldId);
    if (entry == nullptr) {
        LogBattle(LogLevel::Error, "Ship", "Shield key does not exist!!!");
        return;
    }
    *entry = false;
}

// Queues at most one unit per call, at shrinking intervals. The first comes once more than 4000 ms
// have passed; if that is at 4001, the next needs more than 7801, as the interval is now 3800. It
// stops shrinking at 1200.
void Ship::HandleTieBraker(double timeFromTieBraker, int addedTime) {
    if (!(timeFromTieBraker - lastDeployedTieBrakerUnitTime > deployTimeSegment)) {
        return;
    }
    deployTimeSegment = std::max(deployTimeSegment - 200.0, 1200.0);
    lastDeployedTieBrakerUnitTime = timeFromTieBraker;
    BattleEvent e;
    e.eid = 0;
    e.t = EventType::InitPirate;
    e.o = owner;
    e.gid = 0;
    // Due a little ahead of the current time: addedTime 2 gives 200 + 1000, so 1200 ms from now.
    e.tm = EventHandler::globalCurrentTimestamp() + 200 + addedTime * 500;
    e.v = static_cast<float>(timeFromTieBraker);
    e.tid = 0;
    EventHandler::addEvent(e);
}

// The unit starts at the first point of its side's route; the spawn point passed in is not used.
// Ids come from piratesCount, which this class only raises, so a removed unit's id is not given
// out again.
void Ship::initPirate(Point, PirateType pirateType, int level, float scale) {
    const auto& route = Pirate::Route(Param(), Frame(owner));
    if (route.empty()) {
        LogBattle(LogLevel::Error, "Ship", "initPirate: the unit route is empty");
        return;
    }
    const int id = piratesCount;
    auto unit = CreatePirate(id, owner, route[0], pirateType, level);
    // Taken before the move: the unit itself stays where it is, while the local pointer becomes
    // null.
    Pirate& placed = *unit;
    pirates[id] = std::move(unit);
    Views().addPirate(owner, id, placed, scale);
    piratesCount += 1;
}

// An index past the end appends, so index 9 with three items lands in slot 3; a negative index is
// not allowed. Replacing destroys the old item and ends references to it, while references to
// other items survive because the list holds pointers.
ItemController& Ship::PutItem(int index, std::unique_ptr<ItemController> newItem) {
    newItem->placementId = ++placementCounter;
    if (index >= itemCount()) {
        items.push_back(std::move(newItem));
        return *items.back();
    }
    items[static_cast<std::size_t>(index)] = std::move(newItem);
    return *items[static_cast<std::size_t>(index)];
}

}  // namespace Korvane::CxClient
