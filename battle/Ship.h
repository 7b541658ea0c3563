#pragma once
// One side of the running battle: hull, mana, placed items and units.

#include <memory>
#include <vector>

#include "battle/ItemController.h"
#include "shared/Dictionary.h"
#include "shared/battle/Pirate.h"

namespace Korvane::CxClient {

using CxShared::Pirate;

class Ship {
public:
    explicit Ship(Owner owner);
    Ship(const Ship&) = delete;
    Ship& operator=(const Ship&) = delete;

    // Damage phase of the hull (0 to 3), or of h.
    int GetHealthPhase() const { return GetHealthPhase(hullHealth); }
    static int GetHealthPhase(float h);

    void decreaseHealth(float value);
    void addHealth(float value);
    float getBaseHealth() const;
    void updateHealthBarView() const;
    void updateEnergyView() const {}
    void addEnergy(float value);
    bool consumeEnergy(float) { return true; }

    void damageWeapon(float value, int gunId);
    bool isWeaponHealthy(int gunId) const;
    static float isWeaponShieldable(WeaponType kind);
    static bool isMissile(WeaponType kind) { return kind == WeaponType::RocketLauncher; }
    static bool isLazer(WeaponType kind) { return kind == WeaponType::LazerGun; }
    static bool isBullet(WeaponType kind) { return kind == WeaponType::Shutgun; }
    bool defendByBubbleShield(WeaponType bulletType, float damageRatio, int targetWId, float damage);
    void activateShield(int shieldId);
    void activateSystem(int sId);
    void deactivateShield(int shieldId);

    void HandleTieBraker(double timeFromTieBraker, int addedTime);
    void initPirate(Point spawnPoint, PirateType pirateType, int level, float scale);

    int itemCount() const { return static_cast<int>(items.size()); }
    bool HasItem(int index) const { return index >= 0 && index < itemCount(); }
    ItemController& item(int index) { return *items[static_cast<std::size_t>(index)]; }
    const ItemController& item(int index) const { return *items[static_cast<std::size_t>(index)]; }
    // Puts a new item into a slot (or appends it for index == itemCount()) and gives it the
    // ship's next placement number.
    ItemController& PutItem(int index, std::unique_ptr<ItemController> newItem);

    // The ship's members for the state hash and the dump.
    template <class V>
    void Members(V& v) const {
        v("owner", FrameOwner()), v("mana", mana), v("energy", energy), v("hullHealth", hullHealth);
        v("xpLevel", xpLevel), v("piratesCount", piratesCount), v("numHealthyTower", numHealthyTower);
        v("lastDeployedTieBrakerUnitTime", lastDeployedTieBrakerUnitTime);
        v("deployTimeSegment", deployTimeSegment), v("placementCounter", placementCounter);
        v("phase3Reported", phase3Reported);
        v.Count("shieldGunIds", shieldGunIds.size());
        for (const auto& [id, active] : shieldGunIds)
            v("shieldGunIds.id", id), v("shieldGunIds.active", active);
        v.Count("items", items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            v.Record("items", i, *items[i]);
        v.Count("pirates", pirates.size());
        std::size_t n = 0;
        for (const auto& [id, unit] : pirates)
            v("pirates.id", id), v.Record("pirates", n++, *unit);
        v.Skip("antiMissileGunIds", "kept by no rule");
    }
    // The owner in the battle's fixed frame.
    Owner FrameOwner() const;

    Owner owner;
    int mana = 10;
    float energy = 0;
    float hullHealth = 1.0f;
    // Bubble shields that have been activated, true while active, in activation order.
    CxShared::Dictionary<int, bool> shieldGunIds;
    CxShared::Dictionary<int, bool> antiMissileGunIds;
    int xpLevel = 1;
    CxShared::Dictionary<int, std::unique_ptr<Pirate>> pirates;
    int piratesCount = 0;
    std::vector<std::unique_ptr<ItemController>> items;
    float numHealthyTower = 0;
    double lastDeployedTieBrakerUnitTime = 0;
    double deployTimeSegment = 4000;

    // The last placement number given (PutItem), and whether phase 3 has been reported.
    int placementCounter = 0;
    bool phase3Reported = false;
};

// The two ships of a battle.
struct ShipConfigs {
    ShipConfigs() : ourShip(Owner::ours), theirShip(Owner::theirs) {}
    Ship ourShip;
    Ship theirShip;

    Ship& of(Owner owner) { return owner == Owner::theirs ? theirShip : ourShip; }
    Ship& other(Owner owner) { return owner == Owner::theirs ? ourShip : theirShip; }
};

}  // namespace Korvane::CxClient
