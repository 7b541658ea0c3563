#pragma once
// The configuration of one card or item kind; entry i of GameParam::items describes WeaponType i.

#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/factory/Part.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct ItemConfig {
    std::optional<std::string> name;
    int sizeX = 0;
    int sizeY = 0;
    float health = 0;  // at level 1
    int mana = 0;
    int maxInstances = 0;
    float weight = 0;
    float bulletSpeed = 0;
    bool targetsHull = false;
    int targetRadius = 0;
    float hullDamage = 0;    // at level 1
    float deviceDamage = 0;  // at level 1
    int shotsPerCharge = 0;
    float chargeTime = 0;
    float addChargeTime = 0;
    std::optional<std::string> attribute;
    float endurance = 0;
    int targetingPrecision = 0;
    int shotPrecision = 0;
    bool needsCargo = false;
    int firesPerCargoLoad = 0;
    float cargoLoadTime = 0;
    float range = 0;
    int maxCrew = 0;
    // Entries 1 and 2 are the two craft ingredients of one copy at level 1.
    std::optional<std::vector<Part>> ingradientsAndPieces;
    int unlockLevel = 0;  // 1-based arena number from which the card drops and is unlocked
    ItemClass itemClass{};
    PirateType pirateType{};  // the unit a camp of this kind produces
    RarityType rarityType{};
    int armorCount = 0;

    // Chest-roll weight of the card's rarity; level is not used.
    double getRarity(int level, bool isNewCard) const;
    // Share of the card's rarity in a chest roll (0.25 for a new card); level is not used.
    float getAmount(int level, bool isNewCard) const;

    float getHealth(int level, float upgradeRatio) const;
    float getHullDamage(int level, float upgradeRatio) const;
    float getDeviceDamage(int level, float upgradeRatio) const;

    // The starting level of a newly owned card: 3, 6, 9 for Rare, Epic, Legendary, else 1.
    int GetMinimumLevelBasedOnRarity() const;

    CX_RECORD(ItemConfig, name, sizeX, sizeY, health, mana, maxInstances, weight, bulletSpeed, targetsHull,
              targetRadius, hullDamage, deviceDamage, shotsPerCharge, chargeTime, addChargeTime, attribute,
              endurance, targetingPrecision, shotPrecision, needsCargo, firesPerCargoLoad, cargoLoadTime,
              range, maxCrew, ingradientsAndPieces, unlockLevel, itemClass, pirateType, rarityType,
              armorCount)
};
CX_COMPILED_MAPPING(ItemConfig)

}  // namespace Korvane::CxShared
