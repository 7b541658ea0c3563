// The facade routes each call of the battle model to the view of the slot or unit it names and
// does nothing for a side, slot or unit that has no view.

#include <cmath>

#include "battle/units/UnitKinds.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/ItemComponent.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/UnitComponent.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

class FacadeTest : public ViewFixture {};

// PlaceStartingItems makes objects for at most the first three slots of our ship but for every
// slot of theirs. The test therefore holds only while any later slot of ours still has
// WeaponType::None, which the loop skips.
TEST_F(FacadeTest, StartingItemsAreBoundToTheirSlots) {
    for (Owner o : {Owner::ours, Owner::theirs}) {
        const Ship& s = ship(o);
        ASSERT_GE(s.itemCount(), 3);
        for (int i = 0; i < s.itemCount(); ++i) {
            if (s.item(i).weaponType == WeaponType::None)
                continue;
            ItemComponent* item = view.ItemAt(o, i);
            ASSERT_NE(item, nullptr) << "side " << static_cast<int>(o) << " slot " << i;
            EXPECT_EQ(item->weaponType, s.item(i).weaponType);
            EXPECT_EQ(item->owner, o);
            // The pointers are compared, not the contents: the view has to read the ship's own
            // item, so that later changes in the battle model show through it.
            EXPECT_EQ(item->LiveItem(), &s.item(i));
        }
    }
}

TEST_F(FacadeTest, ItemCallsReachTheSlotsViewOnly) {
    const int tower = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    const int other = Place(Owner::ours, WeaponType::DefenceTower, 0);
    // FirstSlotOf returns the lowest slot that is bound and holds a tower other than a base tower.
    // Equality therefore shows both that Place bound the view before returning and that no such
    // tower came earlier.
    ASSERT_EQ(tower, FirstSlotOf(Owner::theirs, ItemClass::Tower));
    ASSERT_EQ(other, FirstSlotOf(Owner::ours, ItemClass::Tower));
    ItemComponent& t = *view.ItemAt(Owner::theirs, tower);
    ItemComponent& o = *view.ItemAt(Owner::ours, other);
    // The angle is read before any call because the start angle of a placed tower is not assumed
    // here.
    const float otherAngle = o.rdegree;

    view.updateHealth(Owner::theirs, tower, 0.25f, true);
    EXPECT_FLOAT_EQ(t.health, 0.25f);
    view.aimAtTarget(Owner::theirs, tower, 33);
    EXPECT_FLOAT_EQ(t.rdegree, 33);
    view.getFreezed(Owner::theirs, tower);
    EXPECT_TRUE(t.isFreezed);
    view.unFreeze(Owner::theirs, tower);
    EXPECT_FALSE(t.isFreezed);
    const Engine::Vec3 at = t.GetTransform().Position();
    // The point lies one unit right of the tower and one above it, so the direction is atan2(1,
    // 1), or 45 degrees. The tower's own position is used as the base, which keeps the result
    // independent of where Place put it.
    view.setRotationFrame(Owner::theirs, tower, Point{at.x + 1, at.y + 1}, true, -1);
    EXPECT_NEAR(t.currentRotation, 45, 1e-3);
    // No frame is stepped between this call and the checks, so with these zeros both effect
    // instances have to exist as soon as the call returns.
    view.explodeNUpdateHealthWithDelay(Owner::theirs, tower, 0, 0);
    auto* tc = dynamic_cast<TowerComponent*>(&t);
    ASSERT_NE(tc, nullptr);
    EXPECT_TRUE(tc->_explosionInstance);
    EXPECT_TRUE(tc->_fireAndSmokeInstance);

    EXPECT_FLOAT_EQ(o.health, view.ItemAt(Owner::ours, other)->health);
    // Their tower was aimed at 33 and then turned to 45 degrees. Ours must still have the angle
    // read at the start, or a call has reached the wrong side.
    EXPECT_FLOAT_EQ(o.rdegree, otherAngle);
    EXPECT_FALSE(o.isFreezed);
}

TEST_F(FacadeTest, CallsForMissingSlotsSidesAndViewsDoNothing) {
    const int empty = ship(Owner::ours).itemCount() + 5;
    // The slots are a negative index, one past the items of our ship, the view's own kItemSlots
    // and one far larger. Each is tried with both sides and with Owner::none, so every call below
    // runs for twelve pairs, and a lookup that indexes before it checks the range would fail here.
    for (int slot : {-1, empty, View::kItemSlots, 1000}) {
        for (Owner o : {Owner::ours, Owner::theirs, Owner::none}) {
            view.updateHealth(o, slot, 0.5f, true);
            view.aimAtTarget(o, slot, 10);
            view.fire(o, slot, Point{1, 1}, true);
            view.setRotationFrame(o, slot, Point{1, 1}, true, 3);
            view.shootEffect(o, slot);
            view.getDecharged(o, slot);
            view.startActivatingSystem(o, slot);
            view.setSystemActive(o, slot);
            view.setAntiMissileActive(o, slot);
            view.playSpawnSFX(o, slot);
            view.getFreezed(o, slot);
            view.unFreeze(o, slot);
            view.shootShield(o, slot);
            view.SwitchShellTowerShell(o, slot, true, false);
            view.SetTemprature(o, slot, 1, true);
            view.explodeNUpdateHealthWithDelay(o, slot, 0, 0);
            view.DestroyMe(o, slot);
            view.resetItemView(o, slot);
            view.highlightWeapon(o, slot, true, 1, o, false);
            EXPECT_FALSE(view.HasItemObject(o, slot));
        }
    }
    // A slot whose view needs another component: the tower has no system view.
    const int tower = Place(Owner::ours, WeaponType::DefenceTower, 1);
    ASSERT_EQ(tower, FirstSlotOf(Owner::ours, ItemClass::Tower));
    view.startActivatingSystem(Owner::ours, tower);
    view.setAntiMissileActive(Owner::ours, tower);
    view.shootShield(Owner::ours, tower);
    view.SetTemprature(Owner::ours, tower, 1, true);
    // The tower's view must still be bound after four calls meant for other kinds of component:
    // they are dropped, and the slot is left as it was.
    EXPECT_TRUE(view.HasItemObject(Owner::ours, tower));

    View unset(engine);  // before initView nothing is there
    unset.updateHealth(Owner::ours, 0, 1, true);
    unset.removePirate(Owner::ours, 1, true);
    unset.updateHealthBar(Owner::ours, 1, 1);
    EXPECT_EQ(unset.Ship(Owner::ours), nullptr);
    // The log is the one given to the battle services and lives as long as the fixture, so this
    // covers the set-up as well as the calls above: dropping a call leaves no message.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FacadeTest, AFreshSlotRecordForgetsTheOldObjectAndDestroyMeRemovesIt) {
    const int tower = Place(Owner::theirs, WeaponType::SniperTower, 1);
    // Both references are taken first because resetItemView empties the record they are read from.
    // They do not keep the objects alive: a Ref tests false once its object is gone, which is what
    // the end of the test relies on.
    Ref<GameObject> object = view.Ship(Owner::theirs)->itemView[static_cast<std::size_t>(tower)].obj;
    Ref<GameObject> highlight =
        view.Ship(Owner::theirs)->itemView[static_cast<std::size_t>(tower)].selectableHighlight;
    ASSERT_TRUE(object);
    ASSERT_TRUE(highlight);
    // DestroyMe is given only a side and a slot, so it has to run while the record still names the
    // object. After the reset there would be nothing left to find.
    view.DestroyMe(Owner::theirs, tower);
    view.resetItemView(Owner::theirs, tower);
    view.updateHealth(Owner::theirs, tower, 0.1f, true);  // the slot is empty now
    EXPECT_FALSE(view.HasItemObject(Owner::theirs, tower));
    // Destruction is checked after a full frame, not straight after the call, so code that uses
    // DestroyMe should not count on the object being gone at once.
    Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(highlight);
}

TEST_F(FacadeTest, HighlightsExistOnlyOnTowersOtherThanBaseTowers) {
    // A tower on each side and one weapon are added to the starting items, so the loop meets all
    // three cases: towers with a highlight, base towers without one, and items of another class
    // without one.
    Place(Owner::theirs, WeaponType::DefenceTower, 0);
    Place(Owner::ours, WeaponType::BazookaTower, 1);
    const int weapon = Place(Owner::ours, WeaponType::Cannon, 0);
    ASSERT_TRUE(view.HasItemObject(Owner::ours, weapon));
    for (Owner o : {Owner::ours, Owner::theirs}) {
        const Ship& s = ship(o);
        for (int i = 0; i < s.itemCount(); ++i) {
            if (!view.HasItemObject(o, i))
                continue;
            // The record is held by reference, so the checks after each highlight call read the
            // current state and not a copy.
            const auto& record = view.Ship(o)->itemView[static_cast<std::size_t>(i)];
            const bool tower =
                s.item(i).getItemClass() == ItemClass::Tower && s.item(i).weaponType != WeaponType::BaseTower;
            EXPECT_EQ(static_cast<bool>(record.selectableHighlight), tower) << "slot " << i;
            // The call is made for slots without a highlight too. For the cannon, for example,
            // there is nothing to switch on and the call must simply return.
            view.highlightWeapon(o, i, true, 2, Owner::none, true);
            if (tower) {
                EXPECT_TRUE(record.selectableHighlight->ActiveSelf());
                view.highlightWeapon(o, i, false, 1, o, false);
                EXPECT_FALSE(record.selectableHighlight->ActiveSelf());
            }
        }
    }
}

// Adds units the way the battle does, model first and view second, so that both sides of the
// facade know the same id.
class UnitFacadeTest : public ViewFixture {
protected:
    CxShared::Pirate& Spawn(Owner o, CxShared::PirateType type, Point at, float scale = 1) {
        Ship& s = ship(o);
        // Ids are counted per ship, so a unit of ours and one of theirs can share an id. A unit is
        // identified by its side and id together.
        const int id = s.piratesCount++;
        auto unit = CreatePirate(id, o, at, type, 1);
        unit->position = at;
        // The reference is taken before the move. Only ownership passes to the ship's table, the
        // unit itself stays where it is, so the reference remains good for addPirate and for the
        // caller.
        CxShared::Pirate& p = *unit;
        s.pirates[id] = std::move(unit);
        view.addPirate(o, id, p, scale);
        return p;
    }
};

TEST_F(UnitFacadeTest, AddedUnitsAreScaledPlacedAndRegistered) {
    const auto& a = Spawn(Owner::ours, CxShared::PirateType::Sawman, Point{1, 2}, 0.5f);
    const auto& b = Spawn(Owner::ours, CxShared::PirateType::Sawman, Point{1, 2}, 1);
    UnitComponent* ua = view.UnitAt(Owner::ours, a.id);
    UnitComponent* ub = view.UnitAt(Owner::ours, b.id);
    ASSERT_NE(ua, nullptr);
    ASSERT_NE(ub, nullptr);
    EXPECT_EQ(view.UnitAt(Owner::theirs, a.id), nullptr);  // units belong to their side
    // Both units are of one kind and differ only in the scale passed, 0.5 against 1. Comparing
    // them with each other cancels whatever scale the template has of its own.
    const Engine::Vec3 sa = ua->GetTransform().LocalScale();
    const Engine::Vec3 sb = ub->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(sa.x, sb.x * 0.5f);
    EXPECT_FLOAT_EQ(sa.y, sb.y * 0.5f);
    EXPECT_FLOAT_EQ(sa.z, sb.z * 0.5f);
    const Engine::Vec3 pa = ua->GetTransform().Position();
    EXPECT_FLOAT_EQ(pa.x, 1);
    EXPECT_FLOAT_EQ(pa.y, 2);
    EXPECT_GE(pa.z, 0);
    EXPECT_LT(pa.z, 1);
    // The units share x and y, so depth is all that separates them. It is drawn for each unit from
    // the range 0 up to but not including 1.
    EXPECT_NE(pa.z, ub->GetTransform().Position().z);  // independent depths
    EXPECT_TRUE(ua->healthBarObject);
}

TEST_F(UnitFacadeTest, UnitCallsReachTheUnitAndUnknownIdsAreIgnored) {
    const auto& p = Spawn(Owner::theirs, CxShared::PirateType::Fly, Point{0, 0});
    UnitComponent& u = *view.UnitAt(Owner::theirs, p.id);
    view.movePirate(Owner::theirs, p.id, Point{3, 1});
    EXPECT_FLOAT_EQ(u.target.x, 3);
    EXPECT_EQ(u.direction, UnitComponent::Direction::Right);
    // While an active animation is set the unit takes no new movement target, so the next move to
    // x = -3 must leave the target at 3.
    view.setPirateActiveAnimation(Owner::theirs, p.id, 1);
    EXPECT_EQ(u.activeAnimation, 1);
    view.movePirate(Owner::theirs, p.id, Point{-3, 1});  // busy: ignored
    EXPECT_FLOAT_EQ(u.target.x, 3);
    view.setPirateHealth(Owner::theirs, p.id, 0.5f);
    auto* bar = u.healthBarObject->GetComponent<GenericBar>();
    EXPECT_FLOAT_EQ(bar->barValue, 0.5f);

    // The ids are a negative one, the next one the ship would hand out and one far beyond it. None
    // has a view on this side.
    for (int id : {-1, p.id + 1, 999}) {
        view.movePirate(Owner::theirs, id, Point{9, 9});
        view.setPirateActiveAnimation(Owner::theirs, id, 3);
        view.setPirateHealth(Owner::theirs, id, 0);
        view.pirateFires(Owner::theirs, id, Point{0, 0});
        view.setPirateFreezed(Owner::theirs, id, true);
        view.removePirate(Owner::theirs, id, true);
    }
    view.movePirate(Owner::ours, p.id, Point{9, 9});  // the id is on the other side
    EXPECT_FLOAT_EQ(u.target.x, 3);
    EXPECT_EQ(u.activeAnimation, 1);
    // Removal takes effect only after a wait, so a removal wrongly accepted above would not show
    // at once. One second is well past that wait.
    runner.RunFor(1.0);
    EXPECT_NE(view.UnitAt(Owner::theirs, p.id), nullptr);
}

TEST_F(UnitFacadeTest, WithTheRecoveryBoostUnitsSitOnTheirLastReportedPosition) {
    const auto& p = Spawn(Owner::ours, CxShared::PirateType::Fly, Point{0, 0});
    UnitComponent& u = *view.UnitAt(Owner::ours, p.id);
    // The boost is raised before the move so that it already applies in the next frame, where the
    // unit must land on x = 7 at once and not walk there.
    state->speedBoostForSessionRecovery = 100;
    view.movePirate(Owner::ours, p.id, Point{7, 3});
    Step();
    const Engine::Vec3 at = u.GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 7);
    EXPECT_FLOAT_EQ(at.y, 3);
    state->speedBoostForSessionRecovery = 1;
    // With the boost back at 1 the unit starts from x = 7 towards 0. After a single frame it must
    // still be on the way, so x stays above 0.
    view.movePirate(Owner::ours, p.id, Point{0, 3});
    Step();
    EXPECT_GT(u.GetTransform().Position().x, 0);  // back to the smooth step
}

TEST_F(UnitFacadeTest, RemovalWaitsAndHappensOnceForTwoCalls) {
    const auto& p = Spawn(Owner::ours, CxShared::PirateType::Giant, Point{0, 0});
    Ref<GameObject> object = view.Ship(Owner::ours)->pirateObjects.at(p.id);
    view.removePirate(Owner::ours, p.id, true);
    runner.RunFor(0.1);
    // The second call comes 0.1 s after the first. The unit is still there at 0.15 s and gone at
    // 0.25 s, so the repeated call neither brings the removal forward nor starts the wait again.
    view.removePirate(Owner::ours, p.id, false);
    runner.RunFor(0.05);
    EXPECT_NE(view.UnitAt(Owner::ours, p.id), nullptr);  // 0.15 s: still there
    runner.RunFor(0.1);
    EXPECT_EQ(view.Ship(Owner::ours)->pirateObjects.count(p.id), 0u);
    ASSERT_TRUE(object);
    // Leaving the table and leaving the scene are separate steps: the unit can no longer be found
    // by id, while its object lives on, marked as destroyed, until the fade is over.
    EXPECT_TRUE(object->GetComponent<UnitComponent>()->Destroyed());
    view.setPirateActiveAnimation(Owner::ours, p.id, 1);  // removed a moment ago: nothing
    runner.RunFor(2.6);                                   // a Giant fades for 2.5 s
    EXPECT_FALSE(object);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FacadeTest, HullBarTakesEachValueAFifthOfASecondLaterInOrder) {
    const Ref<GameObject> hull = view.Ship(Owner::theirs)->hullHealthBar;
    auto* bar = hull->GetComponent<ShipHealthBar>();
    ASSERT_NE(bar, nullptr);
    runner.RunFor(0.5);  // the set-up's own reports land first
    view.updateHealthBar(Owner::theirs, 0.8f, 1);
    runner.RunFor(0.05);
    // This call comes 0.05 s after the first, so the two values are due at 0.2 s and 0.25 s. The
    // checks fall at 0.15 s (neither shown), 0.21 s (the first only) and 0.27 s (the second),
    // which shows that a later value does not replace one still waiting.
    view.updateHealthBar(Owner::theirs, 0.5004f, 1);
    runner.RunFor(0.1);
    EXPECT_FALSE(bar->barValue == 0.8f);  // 0.15 s after the first call
    runner.RunFor(0.06);
    EXPECT_FLOAT_EQ(bar->barValue, 0.8f);
    EXPECT_EQ(bar->Text(), "800");
    runner.RunFor(0.06);
    EXPECT_FLOAT_EQ(bar->barValue, 0.5004f);
    // The text counts in thousandths and rounds up: 0.5004 gives 500.4 and shows 501, where
    // rounding to the nearest would show 500.
    EXPECT_EQ(bar->Text(), "501");
    EXPECT_TRUE(bar->TextShown());
    EXPECT_FLOAT_EQ(bar->barValue, 0.5004f);
}

TEST_F(FacadeTest, ClearViewDropsTheShipViewsAndWaitingCalls) {
    const Ref<GameObject> hull = view.Ship(Owner::ours)->hullHealthBar;
    auto* bar = hull->GetComponent<ShipHealthBar>();
    runner.RunFor(0.5);
    // The value is read after half a second so that reports from the set-up have already landed
    // and cannot be mistaken for the call made next.
    const float before = bar->barValue;
    view.updateHealthBar(Owner::ours, 0.1f, 1);
    view.clearView();
    runner.RunFor(0.5);
    // The raw bar pointer is still read here, so the bar's object has to outlive the ship view
    // that clearView drops. Half a second is more than the 0.2 s after which the waiting value
    // would have landed.
    EXPECT_FLOAT_EQ(bar->barValue, before);
    EXPECT_EQ(view.Ship(Owner::ours), nullptr);
    // A cleared view must take calls just as one before initView does: there is no ship view, so
    // nothing happens.
    view.updateHealth(Owner::ours, 0, 0.5f, true);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
