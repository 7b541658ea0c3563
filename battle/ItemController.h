#pragma once
// The battle model of one placed card, base item or empty slot. Derives from the owned-card
// record and adds the battle state; every item kind overrides the virtual operations.

#include <cstdint>
#include <string>

#include "battle/BattleEvent.h"
#include "battle/display/ItemInfoStat.h"
#include "shared/battle/StateMembers.h"
#include "shared/model/config/ItemConfig.h"
#include "shared/model/config/Point.h"
#include "shared/model/profile/Item.h"

namespace Korvane::CxClient {

using CxShared::ItemClass;
using CxShared::ItemConfig;
using CxShared::PirateType;
using CxShared::Point;
using CxShared::WeaponType;

class Ship;
class TickRandom;

class ItemController : public CxShared::Item {
public:
    enum class ItemState : std::int32_t {
        LoadingCargo = 0,
        ReadyForAction = 1,
        InAction = 2,
        Discharged = 3,
        WaitingForGameStart = 4,
    };

    // An empty slot: kind None, no configuration.
    ItemController();
    // Copies the item's kind, card id, level, position, health, card count, slot, index and owner
    // (no battle fields) and binds the configuration of its kind.
    explicit ItemController(const CxShared::Item& item);
    ItemController(const ItemController& item);
    // A card of the kind at the minimum level of its rarity.
    explicit ItemController(WeaponType kind);
    ItemController& operator=(const ItemController&) = delete;
    virtual ~ItemController() = default;

    // Virtual operations, in the order every kind overrides them.
    virtual void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip);
    virtual void addExplodeEvent(const BattleEvent& shootEvent, Ship& otherShip, ItemController& target);
    // The card's stats as shown at level + levelOffset, in the kind's order; none for the base
    // item and an empty slot.
    virtual ItemInfoStatList GetItemDisplayStats(int levelOffset) const;
    virtual bool isHealthy() const;
    virtual float getChargeTime() const;
    virtual float getAddChargeTime() const;
    virtual float getDeviceDamage(int levelOffset) const;
    virtual void takeDamage(float value);
    virtual void OnDestroy();

    // Localization term keys of the card's name and description.
    std::string getNameLocKey() const { return "Items/" + config->name.value_or("") + "_Name"; }
    std::string getDescLocKey() const { return "Items/" + config->name.value_or("") + "_Description"; }

    // The item's members for the state hash and the dump (kinds add their own after the base's).
    template <class V>
    void Members(V& v) const {
        v("health", health), v("index", index), v("owner", FrameOwner()), v("weaponType", weaponType);
        v("weaponId", weaponId), v("level", level), v("positionX", positionX), v("positionY", positionY);
        v("cardAmount", cardAmount), v("posIndex", posIndex), v("coolDownTimestamp", coolDownTimestamp);
        v("selectedTargetWId", selectedTargetWId), v("isReserved", isReserved);
        v("realPosition.x", realPosition.x), v("realPosition.y", realPosition.y), v("isFreezed", isFreezed);
        v("freezeStackCount", freezeStackCount), v("fireStackCount", fireStackCount);
        v("isSelected", isSelected), v("itemState", itemState), v("placementId", placementId);
        v.Skip("config", "the kind's configuration entry, given by weaponType");
        v.Skip("noCargo", "read by no rule");
    }
    virtual void AppendState(CxShared::StateHasher& hasher) const {
        CxShared::HashVisitor visitor{hasher};
        Members(visitor);
    }
    virtual void DescribeState(CxShared::StateDescriber& out) const {
        CxShared::DescribeVisitor visitor{out};
        Members(visitor);
    }
    // The owner in the battle's fixed frame.
    Owner FrameOwner() const;

    // A new item with the same kind, card id, level, position and slot; all else at start.
    ItemController Clone() const;

    // False for an empty slot or a kind outside the configuration.
    bool HasConfig() const { return config != &emptyConfig_; }
    const ItemConfig& getItemConfig() const { return *config; }
    ItemClass getItemClass() const { return HasConfig() ? config->itemClass : ItemClass::None; }
    ItemState getItemState() const;
    void setItemState(ItemState st) { itemState = st; }
    ItemState updateItemState();
    bool isBase() const { return weaponType == WeaponType::Base; }
    bool isHealthyAndUp() const { return !isFreezed && isHealthy(); }
    bool isAvailable() const;
    bool isSystemAvailable(double now) const;
    float additionalChargeTime() const;
    int numShotsPerCargo() const;
    float getBulletSpeed() const { return config->bulletSpeed; }
    float fireRange() const { return config->range; }
    PirateType getPirateType() const { return config->pirateType; }
    float getTargetRadius() const { return static_cast<float>(config->targetRadius); }
    float getSizeX() const { return static_cast<float>(config->sizeX); }
    float getSizeY() const { return static_cast<float>(config->sizeY); }
    float RequiredCrew() const { return static_cast<float>(config->mana); }
    float getHullDamage(const Ship& ship) const;
    float getHealthBoostByCrew(const Ship&) const { return 1; }
    void increaseFireStackCount();
    int decreaseFireStackCount();
    void resetFireStackCount();
    void getDecharged() { resetFireStackCount(); }
    int getFireStackCount() const { return fireStackCount; }
    bool isCurrentlyFreezed() const { return isFreezed; }
    int reserveCount() const { return isReserved; }
    bool getFreezed(float freezeDuration);
    bool unFreeze();
    void reserveForCrew() { isReserved += 1; }
    bool isReservedForCrew() const;
    float useOneArmor();
    void UseAllArmor();
    Point getOriginalPosition() const;
    float getPositionX() const { return getOriginalPosition().x; }
    float getPositionY() const { return getOriginalPosition().y; }

    // Prepares a base item at battle start (the offline bot's items wait for the game start).
    void resetWeapon();
    // WaitingForGameStart -> Discharged, and ReadyForAction 6 s of real time later.
    void setStateReadyWithDelayIfNeeded();

    // The standard unit pain and death callbacks handed to a unit's takeDamage.
    static void OnPiratePain(int id, Owner owner, float health);
    static void OnPirateDeath(int id, Owner owner, float health);

    double coolDownTimestamp = 0;
    std::int32_t selectedTargetWId = -1;
    std::int32_t isReserved = 0;
    Point realPosition;
    bool noCargo = false;
    bool isFreezed = false;
    std::int32_t freezeStackCount = 0;
    std::int32_t fireStackCount = 0;
    bool isSelected = false;
    ItemState itemState = ItemState::LoadingCargo;
    const ItemConfig* config;  // never null: an empty configuration for an empty slot

    // Which placement on its ship this object is (0 for an empty slot). Events the simulation
    // schedules remember it, so an event that outlives its item is recognised.
    std::int32_t placementId = 0;

    static const ItemConfig& EmptyConfig() { return emptyConfig_; }

private:
    static const ItemConfig emptyConfig_;
};

using ItemState = ItemController::ItemState;

}  // namespace Korvane::CxClient
