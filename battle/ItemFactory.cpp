/*
 * Chooses the battle class for a card by its kind and builds it on the heap, owned by the caller.
 * The card is first turned into a plain ItemController, which binds the kind's configuration, and
 * that object is passed to the constructor of the chosen class. Kinds without a case become a
 * plain ItemController with its default behaviour.
 */
#include "battle/ItemFactory.h"

#include "battle/camps/Camp.h"
#include "battle/systems/SystemBC.h"
#include "battle/towers/TowerKinds.h"
#include "battle/weapons/Weapon.h"

namespace Korvane::CxClient {

namespace {

// Returns the base type, so the concrete class is reachable only through virtual calls; the
// virtual destructor of ItemController lets the pointer delete it correctly.
template <class T>
std::unique_ptr<ItemController> Make(const ItemController& base) {
    return std::make_unique<T>(base);
}

}  // namespace

std::unique_ptr<ItemController> ItemFactory::initializeItem(const CxShared::Item& itemBase) {
    // A temporary that lives only for this call, so a constructor must copy what it needs and not
    // keep a reference to it.
    const ItemController base(itemBase);
    switch (base.weaponType) {
        case WeaponType::Cannon:
        // Shares the Cannon class; the two kinds still differ in their numbers, because the
        // configuration is looked up by weaponType.
        case WeaponType::MiniCannon:
            return Make<Cannon>(base);
        case WeaponType::FastFreeze:
            return Make<FastFreeze>(base);
        case WeaponType::RocketLauncher:
            return Make<RocketLauncher>(base);
        case WeaponType::Healer:
            return Make<Healer>(base);
        case WeaponType::BubbleShield:
            return Make<BubbleShield>(base);
        case WeaponType::LazerGun:
            return Make<LaserGun>(base);
        case WeaponType::DefenceTower:
            return Make<MachinegunTower>(base);
        case WeaponType::BaseCommonPirate:
            return Make<SawmanCamp>(base);
        case WeaponType::SniperTower:
            return Make<SniperTower>(base);
        case WeaponType::BaseCommonRider:
            return Make<RiderCamp>(base);
        case WeaponType::BaseCommonMinion:
            return Make<FlyCamp>(base);
        case WeaponType::BaseTower:
            return Make<BaseTower>(base);
        case WeaponType::BazookaTower:
            return Make<BazookaTower>(base);
        case WeaponType::BaseAmpulance:
            return Make<AmpulanceCamp>(base);
        case WeaponType::BaseCommonGiant:
            return Make<GiantCamp>(base);
        case WeaponType::Booster:
            return Make<Booster>(base);
        case WeaponType::FreezeTower:
            return Make<FreezeTower>(base);
        case WeaponType::BaseDragonFly:
            return Make<DragonflyCamp>(base);
        case WeaponType::RagegunTower:
            return Make<RagegunTower>(base);
        case WeaponType::BaseRoboDrill:
            return Make<RoboDrillCamp>(base);
        case WeaponType::BaseFlyGirl:
            return Make<FlyGirlCamp>(base);
        case WeaponType::LaserTower:
            return Make<LaserTower>(base);
        case WeaponType::BaseGorilla:
            return Make<GorillaCamp>(base);
        case WeaponType::Tesla:
            return Make<Tesla>(base);
        case WeaponType::AntiAirTower:
            return Make<AntiAirTower>(base);
        case WeaponType::Repair:
            return Make<Repair>(base);
        case WeaponType::FlameTower:
            return Make<FlameTower>(base);
        case WeaponType::Parasite:
            return Make<Parasite>(base);
        case WeaponType::RainRocket:
            return Make<RainRocket>(base);
        case WeaponType::Gatling:
            return Make<Gatling>(base);
        case WeaponType::ShellTower:
            return Make<ShellTower>(base);
        case WeaponType::BombHead:
            return Make<BombHeadCamp>(base);
        default:
            // A new kind that gets no case lands here without an error: its updateState does
            // nothing and it shows no display stats. The copy constructor carries the card's
            // fields over and binds the configuration again.
            return Make<ItemController>(base);  // Shutgun, HeavyFreeze, Base, TieHead, ...
    }
}

}  // namespace Korvane::CxClient
