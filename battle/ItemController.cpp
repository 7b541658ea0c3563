/*
 * Holds the state and default rules of one item in battle: health as a fraction from 0 to 1, cargo
 * state, freeze and fire stacks, and crew reservation. Constructors bind the item to its kind's
 * entry in the game parameters, and most rules read their numbers from there. Damage and spent
 * shots lower health, and when it runs out OnDestroy orders the destruction through EventHandler.
 * The virtual methods are the fallbacks for kinds that do not override them.
 */
#include "battle/ItemController.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"

namespace Korvane::CxClient {

namespace {

// Returns a pointer into the parameter list, so that list must stay in place as long as items use
// it. A missing list or a kind outside it gives the shared empty configuration instead of null.
const ItemConfig* ConfigOf(WeaponType kind) {
    const auto& items = Param().items;
    const int k = static_cast<int>(kind);
    if (!items || k < 0 || k >= static_cast<int>(items->size())) {
        return &ItemController::EmptyConfig();
    }
    return &(*items)[static_cast<std::size_t>(k)];
}

}  // namespace

// HasConfig compares addresses with this one object, so an equal but separate empty configuration
// would not count as empty.
const ItemConfig ItemController::emptyConfig_{};

ItemController::ItemController() : config(&EmptyConfig()) {
    weaponType = WeaponType::None;
}

ItemController::ItemController(const CxShared::Item& item) : config(nullptr) {
    weaponType = item.weaponType;
    weaponId = item.weaponId;
    level = item.level;
    positionX = item.positionX;
    positionY = item.positionY;
    health = item.health;
    cardAmount = item.cardAmount;
    posIndex = item.posIndex;
    index = item.index;
    owner = item.owner;
    // Bound last because the lookup needs the kind; until here the pointer is null.
    config = ConfigOf(weaponType);
}

// Goes through the card constructor, so a copy takes health and owner along but starts with
// default cooldown, stacks, item state and placementId.
ItemController::ItemController(const ItemController& item)
    : ItemController(static_cast<const CxShared::Item&>(item)) {}

ItemController::ItemController(WeaponType kind) : config(ConfigOf(kind)) {
    weaponType = kind;
    level = config->GetMinimumLevelBasedOnRarity();
    cardAmount = 0;
}

ItemController ItemController::Clone() const {
    ItemController copy;
    copy.weaponType = weaponType;
    copy.weaponId = weaponId;
    copy.level = level;
    copy.positionX = positionX;
    copy.positionY = positionY;
    copy.posIndex = posIndex;
    // Health, card count, index and owner are not carried over, so the caller must set the ones it
    // needs.
    copy.config = ConfigOf(weaponType);
    return copy;
}

Owner ItemController::FrameOwner() const {
    return Frame(owner);
}

void ItemController::updateState(TickRandom&, double, Ship&, Ship&) {}

void ItemController::addExplodeEvent(const BattleEvent&, Ship&, ItemController&) {}

ItemInfoStatList ItemController::GetItemDisplayStats(int) const {
    return {};
}

bool ItemController::isHealthy() const {
    // Compared in double: 0.01f widens to slightly less than 0.01 and so counts as unhealthy.
    return static_cast<double>(health) >= 0.01;
}

float ItemController::getChargeTime() const {
    return config->chargeTime * 1000.0f;
}

float ItemController::getAddChargeTime() const {
    return config->addChargeTime * 1000.0f;
}

float ItemController::getDeviceDamage(int levelOffset) const {
    return config->getDeviceDamage(level + levelOffset, GeneralConfig::UpgradeRatio);
}

void ItemController::takeDamage(float value) {
    if (!HasConfig()) {
        return;  // an empty slot
    }
    // Health is a fraction, so damage is divided by the full health at this level: 500 damage
    // against 1000 takes 0.1 * 500 / 1000 = 0.05.
    health -= GeneralConfig::WeaponHealthConversionRate * value /
              config->getHealth(level, GeneralConfig::UpgradeRatio);
    // Tiny remainders snap to exactly 0, which updateItemState tests for with ==.
    if (static_cast<double>(health) < 0.0001) {
        health = 0;
        OnDestroy();
    }
    // A negative value heals, and the cap keeps health at 1 or below.
    health = std::min(health, 1.0f);
}

void ItemController::OnDestroy() {
    int delay = 3000;
    float weaponDestroyDelay = 1000;
    // The class is tested before the kind, so the kind-specific delays apply only to items that
    // are neither systems nor towers; other kinds keep the 3000 and 1000 set above.
    const ItemClass cls = getItemClass();
    if (cls == ItemClass::System) {
        delay = 10000;
    } else if (cls == ItemClass::Tower) {
        delay = 3000;
    } else if (weaponType == WeaponType::RainRocket) {
        delay = 5000;
    } else if (weaponType == WeaponType::FastFreeze) {
        delay = 8000;
    } else if (weaponType == WeaponType::RocketLauncher) {
        delay = 6000;
        weaponDestroyDelay = 4000;
    }
    EventHandler::OrderDestroyItem(owner, index, delay, weaponDestroyDelay);
}

ItemState ItemController::getItemState() const {
    // A tower counts as in action whatever its stored state says.
    return getItemClass() == ItemClass::Tower ? ItemState::InAction : itemState;
}

ItemState ItemController::updateItemState() {
    const ItemClass cls = getItemClass();
    // Other classes report InAction without changing the stored itemState.
    if (cls != ItemClass::System && cls != ItemClass::Weapon && cls != ItemClass::TrainingCamp) {
        return ItemState::InAction;
    }
    // The exact comparisons work because damage snaps health to 0 and caps it at 1. An item in
    // between, say at 0.4, keeps its state.
    if (health == 0 && itemState == ItemState::InAction)
        itemState = ItemState::LoadingCargo;
    if (health == 1 && itemState == ItemState::LoadingCargo)
        itemState = ItemState::ReadyForAction;
    return itemState;
}

bool ItemController::isAvailable() const {
    const ItemClass cls = getItemClass();
    const bool common = !isFreezed && !isSelected && health >= GeneralConfig::CriticalWeaponHealthThreshold;
    if (cls == ItemClass::Tower || cls == ItemClass::System || isBase() ||
        weaponType == WeaponType::SolidShield) {
        return common;
    }
    // Everything else must also be in action at full health, so one lost shot or a little damage
    // makes it unavailable.
    return common && itemState == ItemState::InAction && health >= 1;
}

bool ItemController::isSystemAvailable(double now) const {
    if (getItemClass() != ItemClass::System) {
        return true;
    }
    // With addChargeTime 5 and a cooldown stamp of 20000, the system is available from 25000 on.
    // getFreezed moves the stamp forward and so lengthens the wait.
    return now - coolDownTimestamp >= static_cast<double>(additionalChargeTime());
}

float ItemController::additionalChargeTime() const {
    return config->addChargeTime * 1000.0f;
}

int ItemController::numShotsPerCargo() const {
    // At least 1, because useOneArmor divides by it.
    return std::max(config->firesPerCargoLoad, 1);
}

float ItemController::getHullDamage(const Ship&) const {
    return config->getHullDamage(level, GeneralConfig::UpgradeRatio);
}

void ItemController::increaseFireStackCount() {
    isSelected = true;
    fireStackCount += 1;
}

int ItemController::decreaseFireStackCount() {
    fireStackCount -= 1;
    // Stays selected until as many shots are taken off as were stacked, and isAvailable is false
    // for that time.
    if (fireStackCount == 0) {
        isSelected = false;
    }
    return fireStackCount;
}

void ItemController::resetFireStackCount() {
    isSelected = false;
    fireStackCount = 0;
}

bool ItemController::getFreezed(float freezeDuration) {
    isFreezed = true;
    // Freezes stack: two overlapping ones need two unFreeze calls, and each adds its own duration
    // to the cooldown stamp.
    freezeStackCount += 1;
    coolDownTimestamp += static_cast<double>(freezeDuration);
    return true;
}

bool ItemController::unFreeze() {
    freezeStackCount -= 1;
    if (freezeStackCount == 0) {
        isFreezed = false;
        return true;
    }
    return false;
}

bool ItemController::isReservedForCrew() const {
    if (isBase()) {
        return false;
    }
    return isReserved >= config->mana;
}

float ItemController::useOneArmor() {
    health += -1.0f / static_cast<float>(numShotsPerCargo());
    // With three shots per cargo, health goes 1, 0.667, 0.333 and then about 0; the threshold
    // absorbs the float remainder so the third shot empties the item.
    if (static_cast<double>(health) < 0.01) {
        isReserved = 0;
        health = 0;
        OnDestroy();
    }
    return health;
}

void ItemController::UseAllArmor() {
    isReserved = 0;
    health = 0;
    OnDestroy();
}

Point ItemController::getOriginalPosition() const {
    const auto& map = Param().shipSlotMap;
    if (!map) {
        return Point();
    }
    // Base items and base towers keep this default; the branches below pick another list by class.
    // A missing list or an index outside it gives a default Point.
    const std::optional<std::vector<Point>>* points = &map->basePoints;
    const ItemClass cls = getItemClass();
    if (cls == ItemClass::TrainingCamp) {
        points = &map->units;
    } else if (cls == ItemClass::Tower && weaponType != WeaponType::BaseTower) {
        points = &map->towers;
    } else if (cls == ItemClass::Weapon || cls == ItemClass::System) {
        points = &map->weaponsAndSystems;
    }
    if (!*points || posIndex < 0 || posIndex >= static_cast<int>((*points)->size())) {
        return Point();
    }
    return (**points)[static_cast<std::size_t>(posIndex)];
}

void ItemController::resetWeapon() {
    isReserved = 0;
    health = 1;
    if (!isBase()) {
        // Fills the reservation to the mana cost, so isReservedForCrew is true at once. The base
        // is skipped, since it takes no reservation.
        isReserved = config->mana;
    }
    itemState = ItemState::ReadyForAction;
    isSelected = false;
    fireStackCount = 0;
    freezeStackCount = 0;
    isFreezed = false;
    if (GeneralConfig::isOfflineMode() && owner == Owner::theirs) {
        itemState = ItemState::WaitingForGameStart;
    }
}

void ItemController::setStateReadyWithDelayIfNeeded() {
    if (itemState != ItemState::WaitingForGameStart) {
        return;
    }
    itemState = ItemState::Discharged;
    BattleState& state = State();
    const Owner side = owner;
    const int slot = index;
    const int placement = placementId;
    // The callback holds plain values instead of this item's address and looks the battle up
    // again, since both may be gone when it fires.
    state.timers.Schedule(state.services.clock->Now() + 6000.0, [side, slot, placement] {
        // Only the item that started the wait becomes ready; its slot may have been emptied.
        BattleState* current = BattleState::TryCurrent();
        if (current == nullptr || !current->ships)
            return;
        Ship& ship = current->ships->of(side);
        if (ship.HasItem(slot) && ship.item(slot).placementId == placement) {
            ship.item(slot).itemState = ItemState::ReadyForAction;
        }
    });
}

void ItemController::OnPiratePain(int id, Owner owner, float health) {
    BoardServices().OnPiratePain(id, owner, health);
}

void ItemController::OnPirateDeath(int id, Owner owner, float health) {
    BoardServices().OnPirateDeath(id, owner, health);
}

}  // namespace Korvane::CxClient
