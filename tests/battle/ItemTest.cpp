// The item logic base and the item factory.

#include "battle/ItemFactory.h"
#include "battle/camps/Camp.h"
#include "battle/systems/SystemBC.h"
#include "battle/towers/TowerKinds.h"
#include "battle/weapons/Weapon.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

// Checks the logic objects the factory builds from weapon cards, and the state rules of items that
// stand on a board. Make passes a card straight to the factory, so its objects occupy no slot;
// that is enough to check classes and starting values. Tests that need a side, a battle time or
// events call Place, which gives an index, and fetch the item again with ours().item(index).
// Effects such as destruction are read from the shared event list, so a count there is only
// meaningful if the list held nothing relevant beforehand.
class Items : public BattleFixture {
protected:
    // Only the kind and level are set; the other card fields keep their defaults. The caller owns
    // the returned object.
    std::unique_ptr<ItemController> Make(WeaponType kind) {
        CxShared::Item item;
        item.weaponType = kind;
        item.level = 1;
        return ItemFactory::initializeItem(item);
    }
};

TEST_F(Items, TheFactoryPicksTheLogicClassByKind) {
    // The probe is a null pointer that carries only a type for decltype and is never dereferenced.
    // The cast also succeeds for a class derived from the probed one, so a pass does not prove the
    // exact class.
    auto is = [&](WeaponType kind, auto* probe) {
        auto item = Make(kind);
        return dynamic_cast<decltype(probe)>(item.get()) != nullptr;
    };
    EXPECT_TRUE(is(WeaponType::Cannon, static_cast<Cannon*>(nullptr)));
    EXPECT_TRUE(is(WeaponType::MiniCannon, static_cast<Cannon*>(nullptr)));
    EXPECT_TRUE(is(WeaponType::DefenceTower, static_cast<MachinegunTower*>(nullptr)));
    EXPECT_TRUE(is(WeaponType::LazerGun, static_cast<LaserGun*>(nullptr)));
    EXPECT_TRUE(is(WeaponType::BaseTower, static_cast<BaseTower*>(nullptr)));
    EXPECT_TRUE(is(WeaponType::BombHead, static_cast<BombHeadCamp*>(nullptr)));
    EXPECT_TRUE(is(WeaponType::Repair, static_cast<Repair*>(nullptr)));
    EXPECT_TRUE(is(WeaponType::ShellTower, static_cast<ShellTower*>(nullptr)));
    for (WeaponType plain :
         {WeaponType::Shutgun, WeaponType::HeavyFreeze, WeaponType::Decharger, WeaponType::Base,
          WeaponType::AntiMissile, WeaponType::SolidShield, WeaponType::TieHead, WeaponType::None}) {
        SCOPED_TRACE(static_cast<int>(plain));
        // typeid looks at the dynamic type, so this is stricter than the casts above: an object of
        // a derived class would fail.
        EXPECT_EQ(typeid(*Make(plain)), typeid(ItemController));
    }
}

TEST_F(Items, FactoryObjectsStartWithTheirClassValuesAndAreIndependent) {
    auto laser = Make(WeaponType::LaserTower);
    // The cast to a reference throws std::bad_cast if the factory built another class, so the test
    // fails before any field is read.
    EXPECT_FLOAT_EQ(dynamic_cast<LaserTower&>(*laser)._infernoDamageRatio, 0.1f);
    auto freeze = Make(WeaponType::FreezeTower);
    EXPECT_EQ(dynamic_cast<FreezeTower&>(*freeze)._latestFreezedUnit, -1);
    auto shell = Make(WeaponType::ShellTower);
    EXPECT_TRUE(dynamic_cast<ShellTower&>(*shell).isShellActive);
    auto& tower = dynamic_cast<Tower&>(*shell);
    EXPECT_EQ(tower._counter, -30);
    EXPECT_EQ(tower.targetingRangePirate, -1);
    CxShared::Item item;
    item.weaponType = WeaponType::Cannon;
    item.health = 0.25f;
    // Both items come from one card. The write to a's health must not show in b, as it would if
    // they shared state.
    auto a = ItemFactory::initializeItem(item);
    auto b = ItemFactory::initializeItem(item);
    a->health = 0.5f;
    EXPECT_EQ(b->health, 0.25f);  // the card's health is kept until the order is paid
}

TEST_F(Items, AnEmptySlotHasNoClassAndIgnoresDamage) {
    ItemController empty;
    EXPECT_EQ(empty.getItemClass(), ItemClass::None);
    EXPECT_EQ(empty.getItemState(), ItemState::LoadingCargo);
    // The damage is far above the health of 1, yet neither the health changes nor an event is
    // queued.
    empty.takeDamage(1000);
    EXPECT_EQ(empty.health, 1);
    EXPECT_EQ(EventHandler::EventListCount(), 0);
}

TEST_F(Items, ATowerAlwaysShowsItselfInAction) {
    auto tower = Make(WeaponType::SniperTower);
    // The stored field says LoadingCargo, but the getter still answers InAction, so for towers the
    // field and the getter can disagree.
    tower->itemState = ItemState::LoadingCargo;
    EXPECT_EQ(tower->getItemState(), ItemState::InAction);
}

TEST_F(Items, AWeaponIsSpentAfterItsSalvo) {
    const int gatling = Place(Owner::ours, WeaponType::Gatling, 0, Point(1, 1));
    ItemController& item = ours().item(gatling);
    const int n = item.numShotsPerCargo();
    ASSERT_EQ(n, 12);
    // Eleven of the twelve shots leave the item alive with no event; equal shares would leave
    // about 0.083 health. The twelfth must give exactly 0, so a rounding remainder would fail, and
    // queues a single DestroySelf.
    for (int i = 0; i < n - 1; ++i)
        item.useOneArmor();
    EXPECT_GT(item.health, 0.01f);
    EXPECT_EQ(Count(EventType::DestroySelf), 0);
    item.useOneArmor();
    EXPECT_EQ(item.health, 0);
    EXPECT_EQ(Count(EventType::DestroySelf), 1);
}

TEST_F(Items, RemovalDelaysDependOnClassAndKind) {
    struct Case {
        WeaponType kind;
        double delay;
    };
    const Case cases[] = {{WeaponType::Healer, 10000},        {WeaponType::DefenceTower, 3000},
                          {WeaponType::RainRocket, 5000},     {WeaponType::FastFreeze, 8000},
                          {WeaponType::RocketLauncher, 6000}, {WeaponType::Cannon, 3000},
                          {WeaponType::BaseCommonRider, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Emptied for each case, so the count of 1 below cannot include an event from the case
        // before.
        EventHandler::emptyEventList();
        const int index = Place(Owner::ours, c.kind, 0, Point(1, 1));
        ours().item(index).health = 0;
        // The qualified name bypasses virtual dispatch, so the base version runs even for kinds
        // whose class overrides it.
        ours().item(index).ItemController::OnDestroy();
        ASSERT_EQ(EventHandler::EventListCount(), 1);
        EXPECT_EQ(EventHandler::eventList()[0].event.tm, state.events.globalCurrentTimestamp + c.delay);
    }
}

TEST_F(Items, AvailabilityNeedsAChargedFreeItem) {
    const int cannon = Place(Owner::ours, WeaponType::Cannon, 0, Point(1, 1));
    ItemController& item = ours().item(cannon);
    EXPECT_TRUE(item.isAvailable());
    // Health must be full: even 0.99 makes the item unavailable. Each condition is undone before
    // the next is tried, so each failure has one cause; the fire stack comes last because it is
    // not undone.
    item.health = 0.99f;
    EXPECT_FALSE(item.isAvailable());
    item.health = 1;
    item.getFreezed(1000);
    EXPECT_FALSE(item.isAvailable());
    EXPECT_TRUE(item.unFreeze());
    EXPECT_TRUE(item.isAvailable());
    item.increaseFireStackCount();
    EXPECT_FALSE(item.isAvailable());
    // Towers are available whatever their state, while not busy and not destroyed.
    const int tower = Place(Owner::ours, WeaponType::DefenceTower, 0, Point(3.8f, 1.7f), -1, false);
    EXPECT_TRUE(ours().item(tower).isAvailable());
}

TEST_F(Items, TheBaseItemsStandOnTheConfiguredBasePoints) {
    const Point p = (*param.shipSlotMap->basePoints)[1];
    EXPECT_EQ(ours().item(1).weaponType, WeaponType::BaseTower);
    // These comparisons are exact, so regrouping the arithmetic on either side could break them
    // through rounding. The other side's x is mirrored: p.x = 10 gives 1.425 here and 11.425
    // there, and the two sum to 12.85 for any p.x.
    EXPECT_EQ(ours().item(1).realPosition.x, (p.x - 4.3f) / 4);
    EXPECT_EQ(ours().item(1).realPosition.y, (p.y + 0.15f) / 4);
    EXPECT_EQ(theirs().item(1).realPosition.x, (60 - 4.3f - p.x) / 4);
    EXPECT_EQ(ours().item(0).itemState, ItemState::ReadyForAction);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
