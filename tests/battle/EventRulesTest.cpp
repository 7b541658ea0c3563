// What each kind of battle event does, including the events that outlive their item and
// malformed orders.

#include <limits>

#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/NetCtrlBattle.h"
#include "battle/systems/SystemBC.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

// Places items or adds events, runs ticks up to a chosen time and inspects what is left. Both
// ships start with three items, the base at index 0, and 10 mana, so the first item added lands at
// index 3. In our deck, index 0 is the DefenceTower, 1 the SniperTower and 2 the Cannon. An event
// due exactly at the tick time waits for the next tick, which is why ticks are set a little past
// the events they should run.
class EventRules : public BattleFixture {
protected:
    // An enemy tower at socket 0 and its index.
    int EnemyTower() { return Place(Owner::theirs, WeaponType::DefenceTower, 0, Point(9, 7.5)); }
};

TEST_F(EventRules, AnOrderOnAnOccupiedSocketIsDroppedUntilTheSocketIsEmptied) {
    EventHandler::addEvent(Order(Owner::ours, 0, 10, 200));  // DefenceTower at socket 0
    Tick(120);
    ASSERT_EQ(ours().itemCount(), 4);
    // Target 200 is tower socket 0, the one the first order has just filled.
    EventHandler::addEvent(Order(Owner::ours, 1, 130, 200));  // SniperTower, same socket
    Tick(240);
    EXPECT_EQ(ours().itemCount(), 4);
    // The tower dies and its slot is emptied 3 s later; the socket then takes the sniper, in the
    // emptied slot.
    ours().item(3).takeDamage(1e6f);
    // More than 3 s past the last tick at 240, so the removal has come due.
    Tick(3300);
    EXPECT_EQ(ours().item(3).weaponType, WeaponType::None);
    EventHandler::addEvent(Order(Owner::ours, 1, 3400, 200));
    Tick(3500);
    // The count stays at 4 because the emptied slot at index 3 is filled again instead of a new
    // one being appended.
    EXPECT_EQ(ours().itemCount(), 4);
    EXPECT_EQ(ours().item(3).weaponType, WeaponType::SniperTower);
}

TEST_F(EventRules, APlacedOrderChargesTheItemAndSpendsMana) {
    const int tower = EnemyTower();
    // For a weapon the target id names a socket on the enemy ship. The order resolves it to the
    // item standing there, so posIndex becomes the socket 0 and selectedTargetWId the tower's item
    // index.
    EventHandler::addEvent(Order(Owner::ours, 2, 10, 200));  // Cannon at the enemy's socket 0
    Tick(120);
    ASSERT_EQ(ours().itemCount(), 4);
    const ItemController& cannon = ours().item(3);
    // For a weapon, health is its remaining charge: 1 is full, and firing uses it up.
    EXPECT_EQ(cannon.health, 1);
    EXPECT_EQ(cannon.itemState, ItemState::InAction);
    EXPECT_EQ(cannon.selectedTargetWId, tower);
    EXPECT_EQ(cannon.posIndex, 0);
    EXPECT_EQ(ours().mana, 10 - config(WeaponType::Cannon).mana);
    // The board keeps its own copy of our mana, which has to follow the spending.
    EXPECT_EQ(board.lastOurMana, ours().mana);
}

// An unpaid order walks forward 100 ms at a time within the tick, meeting the mana grants due
// on the way; one stamped further back than a battle lasts is dropped instead of walking on.
TEST_F(EventRules, AnUnpaidOrderWaitsInStepsButNotLongerThanABattleLasts) {
    EnemyTower();
    ours().mana = 0;
    EventHandler::addEvent(Order(Owner::ours, 2, 10, 200));  // Cannon
    // One grant per point of the cost, at 40, 140, 240 and so on. For a cost of 3 the order is
    // retried at 110 and 210 and is paid at 310, after the grant at 240. The tick below ends at
    // 450, past that last try.
    for (int i = 0; i < config(WeaponType::Cannon).mana; ++i) {
        Add(EventType::DeployCrew, Owner::ours, 0, 40 + 100 * i, 0);
    }
    Tick(100.0 * config(WeaponType::Cannon).mana + 150);
    ASSERT_EQ(ours().itemCount(), 4);  // paid by the grants it walked past
    EXPECT_EQ(ours().mana, 0);

    ours().mana = 0;
    // Walking from -1e10 to 200000 in steps of 100 ms would take about a hundred million retries
    // within one tick, so the order has to be given up instead.
    EventHandler::addEvent(Order(Owner::ours, 2, -1e10, 200));
    Tick(200000);
    EXPECT_EQ(ours().itemCount(), 4);
    EXPECT_EQ(Count(EventType::OrderAction), 0);
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("waiting for mana"), std::string::npos) << log.lines.back();
}

// No enemy tower is placed here, so there is nothing to aim at. The cannon still takes a slot, but
// it gets no target, does not go into action and costs nothing.
TEST_F(EventRules, AWeaponOrderWithoutATowerInTheSocketStaysUnpaid) {
    EventHandler::addEvent(Order(Owner::ours, 2, 10, 300));
    Tick(120);
    ASSERT_EQ(ours().itemCount(), 4);
    EXPECT_NE(ours().item(3).itemState, ItemState::InAction);
    EXPECT_EQ(ours().item(3).selectedTargetWId, -1);
    EXPECT_EQ(ours().mana, 10);
}

TEST_F(EventRules, AShotAtADestroyedTargetFiresOnlyWithFullAmmunition) {
    const int tower = EnemyTower();
    // Set directly instead of through takeDamage, so the tower orders no removal of its own and
    // the single DestroySelf counted at the end belongs to the cannon.
    theirs().item(tower).health = 0;
    const int cannon = Place(Owner::ours, WeaponType::Cannon, 0, Point(1, 1), tower);
    ours().item(cannon).increaseFireStackCount();
    ours().item(cannon).increaseFireStackCount();
    Add(EventType::Shoot, Owner::ours, cannon, 10, tower);
    Add(EventType::Shoot, Owner::ours, cannon, 20, tower);
    Add(EventType::Shoot, Owner::ours, cannon, 5000, tower);
    // Runs the shot at 10 and leaves the one at 20 waiting.
    Tick(15);
    EXPECT_EQ(Count(EventType::Explode), 1);  // the first shot flies
    // The cannon holds three bullets, so one shot costs a third of its charge. From here on it no
    // longer has full ammunition, which is what the second shot is judged by.
    EXPECT_FLOAT_EQ(ours().item(cannon).health, 1 - 1.0f / 3);
    Tick(30);
    // The second shot discharges the weapon: its pending shots go and it orders its removal.
    EXPECT_EQ(ours().item(cannon).health, 0);
    // Includes the shot due at 5000, which was dropped without being reached.
    EXPECT_EQ(Count(EventType::Shoot), 0);
    EXPECT_EQ(Count(EventType::DestroySelf), 1);
}

TEST_F(EventRules, ADechargerHitRemovesThePendingShotsOfItsTarget) {
    config(WeaponType::Decharger).itemClass = ItemClass::Weapon;
    const int tower = EnemyTower();
    const int enemyCannon = Place(Owner::theirs, WeaponType::Cannon, 0, Point(2, 8));
    const int decharger = Place(Owner::ours, WeaponType::Decharger, 0, Point(1, 1), enemyCannon, false);
    Add(EventType::Shoot, Owner::theirs, enemyCannon, 500, tower);
    Add(EventType::Shoot, Owner::theirs, enemyCannon, 900, tower);
    Add(EventType::Explode, Owner::ours, decharger, 10, enemyCannon, 1.0f);
    // Well before the shots at 500 and 900, so they can be missing from the list just because the
    // hit removed them, not because they were fired.
    Tick(120);
    EXPECT_EQ(Count(EventType::Shoot), 0);
    EXPECT_FALSE(theirs().item(enemyCannon).isSelected);
}

TEST_F(EventRules, TwoFreezesAddUpAndNeedTwoEnds) {
    const int tower = EnemyTower();
    const int enemyCannon = Place(Owner::theirs, WeaponType::Cannon, 0, Point(2, 8));
    const int freezer = Place(Owner::ours, WeaponType::FastFreeze, 0, Point(1, 1), enemyCannon, false);
    // The freeze duration in milliseconds, the unit of event times.
    const double d = config(WeaponType::FastFreeze).endurance * 1000.0f;
    Add(EventType::Shoot, Owner::theirs, enemyCannon, 10000, tower);
    Add(EventType::Explode, Owner::ours, freezer, 10, enemyCannon, 1.0f);
    Add(EventType::Explode, Owner::ours, freezer, 20, enemyCannon, 1.0f);
    Tick(120);
    const ItemController& frozen = theirs().item(enemyCannon);
    EXPECT_TRUE(frozen.isFreezed);
    EXPECT_EQ(frozen.freezeStackCount, 2);
    for (const auto& p : EventHandler::eventList()) {
        if (p.event.t == EventType::Shoot) {
            // Both freezes push the pending shot back by the full duration. With a duration of
            // 3000 ms, the shot at 10000 moves to 16000.
            EXPECT_EQ(p.event.tm, 10000 + 2 * d);
        }
    }
    // The freeze from the hit at 10 ends at 10 + d. The extra millisecond is needed because an
    // event due exactly at the tick time would wait.
    Tick(10 + d + 1);  // the first end
    EXPECT_TRUE(theirs().item(enemyCannon).isFreezed);
    Tick(20 + d + 1);  // the second end
    EXPECT_FALSE(theirs().item(enemyCannon).isFreezed);
    // The view is told once, when the last freeze ends, and not at the first end.
    EXPECT_EQ(view.unfrozenItems, std::vector<int>{enemyCannon});
}

// The first delivery brings 19 to 20; the second finds the limit reached and adds nothing.
TEST_F(EventRules, ManaDeliveriesStopAtTwenty) {
    ours().mana = 19;
    Add(EventType::DeployCrew, Owner::ours, 0, 10, 0);
    Add(EventType::DeployCrew, Owner::ours, 0, 20, 0);
    Tick(120);
    EXPECT_EQ(ours().mana, 20);
}

TEST_F(EventRules, AHealOnAHealthyTargetHealsItInTheSameTick) {
    const int tower = Place(Owner::ours, WeaponType::DefenceTower, 0, Point(3.8f, 1.7f));
    ours().item(tower).health = 0.5f;
    const int healer = Place(Owner::ours, WeaponType::Healer, 0, Point(-10, 0), tower);
    ours().item(healer).increaseFireStackCount();
    Add(EventType::Heal, Owner::ours, healer, 10, tower);
    Tick(120);
    // Health is stored as a fraction, so the expected gain has to be divided by the tower's full
    // health at level 1.
    const float full = config(WeaponType::DefenceTower).getHealth(1, 1.1f);
    // A heal is damage with a negative amount, so subtracting it raises the health. If the full
    // health were 100, the tower would go from 0.5 to 0.508.
    EXPECT_FLOAT_EQ(ours().item(tower).health, 0.5f - 0.1f * -8.0f / full);
    EXPECT_EQ(Count(EventType::Heal) + Count(EventType::Explode), 0);
}

TEST_F(EventRules, ACampOfTenSpendsItsChargeUnitByUnitAndOrdersItsRemovalOnce) {
    // Ten units make the release and the units cost a tenth of the charge apiece.
    config(WeaponType::BaseCommonPirate).firesPerCargoLoad = 10;
    config(WeaponType::BaseCommonPirate).addChargeTime = 0.1f;
    const int camp = Place(Owner::ours, WeaponType::BaseCommonPirate, -1, Point(100, 100));
    ours().item(camp).selectedTargetWId = camp;
    Add(EventType::AttackOrder, Owner::ours, camp, 10, camp);
    Tick(11);  // the release and the first unit (due at once)
    // The release takes the first tenth and the first unit the second. Compared with a tolerance
    // because 0.1f is not exact and the subtractions add up the error.
    EXPECT_NEAR(ours().item(camp).health, 0.9f - 0.1f, 1e-6);
    EXPECT_EQ(ours().piratesCount, 1);
    // Long enough for ten units at 0.1 s apiece. The release and nine units already use up the
    // charge, so the last unit comes from an empty camp, and this must not order a second removal.
    Tick(2000);
    EXPECT_EQ(ours().piratesCount, 10);  // the tenth is still created
    EXPECT_EQ(ours().item(camp).health, 0);
    EXPECT_EQ(Count(EventType::DestroySelf), 1);
}

TEST_F(EventRules, HitsOnTheBaseDamageHullAndBaseUntilTheBaseIsGone) {
    config(WeaponType::Cannon).hullDamage = 100;
    const int cannon = Place(Owner::ours, WeaponType::Cannon, 0, Point(1, 1), -1, false);
    Add(EventType::Explode, Owner::ours, cannon, 10, 0, 1.0f);
    Tick(120);
    // An explosion with hull damage 100 takes a tenth of the hull.
    EXPECT_FLOAT_EQ(theirs().hullHealth, 0.9f);
    const float full = config(WeaponType::Base).getHealth(theirs().item(0).level, 1.1f);
    // The same hit also damages the base item, by an amount scaled to the base's full health at
    // its own level.
    EXPECT_FLOAT_EQ(theirs().item(0).health, 1 - 0.1f * 45 / full);
    theirs().damageWeapon(1e6f, 0);
    EXPECT_EQ(theirs().item(0).health, 0);
    Tick(3300);
    EXPECT_EQ(theirs().item(0).weaponType, WeaponType::None);
    Add(EventType::Explode, Owner::ours, cannon, 3400, 0, 1.0f);
    Tick(3500);
    // The hull goes from 0.9 to 0.8 although slot 0 is now empty: hull damage does not depend on
    // the base still standing, and the missing item must not stop the hit.
    EXPECT_FLOAT_EQ(theirs().hullHealth, 0.8f);
}

// Mend: an event that outlives its item is skipped instead of acting with whatever now holds the
// slot (an empty item, or a new card whose class would turn the hit onto its own ship).
TEST_F(EventRules, AnExplosionWhoseWeaponSlotWasEmptiedAndReusedIsSkipped) {
    const int tower = EnemyTower();
    const int ownTower = Place(Owner::ours, WeaponType::DefenceTower, 0, Point(3.8f, 1.7f));
    const int launcher = Place(Owner::ours, WeaponType::RocketLauncher, 0, Point(1, 1), tower, false);
    Add(EventType::Explode, Owner::ours, launcher, 5000, tower, 1.0f);
    // Empties the slot by hand, without a removal event, so the explosion due at 5000 stays in the
    // list and later meets whatever holds the slot.
    ours().items[static_cast<std::size_t>(launcher)] = std::make_unique<ItemController>();
    const int healer = Place(Owner::ours, WeaponType::Healer, 0, Point(-10, 0), ownTower);
    ASSERT_EQ(healer, launcher);  // the emptied slot is reused
    Tick(6000);
    // The launcher's hit is lost rather than carried out, and the healer now in its slot does not
    // act on our own tower in its place.
    EXPECT_EQ(theirs().item(tower).health, 1);
    EXPECT_EQ(ours().item(ownTower).health, 1);
    EXPECT_EQ(Count(EventType::Explode), 0);
}

TEST_F(EventRules, AFreezeEndsEvenWhenTheFreezingWeaponIsGone) {
    const int tower = EnemyTower();
    const int enemyCannon = Place(Owner::theirs, WeaponType::Cannon, 0, Point(2, 8), tower);
    const int freezer = Place(Owner::ours, WeaponType::FastFreeze, 0, Point(1, 1), enemyCannon, false);
    Add(EventType::Explode, Owner::ours, freezer, 10, enemyCannon, 1.0f);
    Tick(120);
    ASSERT_TRUE(theirs().item(enemyCannon).isFreezed);
    // The freezer is gone before its freeze runs out. The end of the freeze belongs to the target,
    // so skipping it as an event of a missing weapon would leave the cannon frozen for good.
    ours().items[static_cast<std::size_t>(freezer)] = std::make_unique<ItemController>();
    Tick(10 + config(WeaponType::FastFreeze).endurance * 1000 + 100);
    EXPECT_FALSE(theirs().item(enemyCannon).isFreezed);
    EXPECT_EQ(theirs().item(enemyCannon).freezeStackCount, 0);
}

TEST_F(EventRules, AFreezeEndForAReplacedTargetLeavesTheNewItemAlone) {
    const int tower = EnemyTower();
    const int enemyCannon = Place(Owner::theirs, WeaponType::Cannon, 0, Point(2, 8), tower);
    const int freezer = Place(Owner::ours, WeaponType::FastFreeze, 0, Point(1, 1), enemyCannon, false);
    Add(EventType::Explode, Owner::ours, freezer, 10, enemyCannon, 1.0f);
    Tick(120);
    theirs().items[static_cast<std::size_t>(enemyCannon)] = std::make_unique<ItemController>();
    const int replacement = Place(Owner::theirs, WeaponType::MiniCannon, 1, Point(3, 8), tower);
    // The new cannon must have the same index as the old one, otherwise the pending freeze end
    // would not refer to it and the checks below would prove nothing.
    ASSERT_EQ(replacement, enemyCannon);
    // Gives the new item a freeze of its own. If the old end were applied to it, its count would
    // fall to 0 and it would thaw.
    theirs().item(replacement).getFreezed(100000);  // frozen by something else
    Tick(10 + config(WeaponType::FastFreeze).endurance * 1000 + 100);
    EXPECT_TRUE(theirs().item(replacement).isFreezed);
    EXPECT_EQ(theirs().item(replacement).freezeStackCount, 1);
}

// Mend: a malformed relayed order is refused with a log line instead of throwing in a tick.
TEST_F(EventRules, MalformedRelayedOrdersAreRejectedWithALogLine) {
    struct Case {
        const char* what;
        BattleEvent e;
    };
    // A valid order due at 10. The cases below change one thing about it, so a refusal can be
    // traced to that one thing.
    auto order = [&](Owner o, int gid, int tid) { return Order(o, gid, 10, tid); };
    BattleEvent unknownKind = order(Owner::ours, 0, 200);
    unknownKind.t = static_cast<EventType>(42);
    BattleEvent infinite = order(Owner::ours, 0, 200);
    infinite.tm = std::numeric_limits<double>::infinity();
    BattleEvent longBefore = order(Owner::ours, 0, 200);
    longBefore.tm = -1e10;
    // Once the battle's first tick has come, orders are due within the battle's span around it.
    ASSERT_TRUE(NetCtrlBattle::OnTimeReceived(120));
    BattleEvent afterTheSpan = order(Owner::ours, 0, 200);
    // One millisecond past the allowed span, counted from the first tick at 120.
    afterTheSpan.tm = 120 + GeneralConfig::MaxBattleSpanMs + 1;
    const Case cases[] = {
        {"deck index outside the deck", order(Owner::theirs, 8, 200)},
        {"negative deck index", order(Owner::ours, -1, 200)},
        {"owner of no side", order(Owner::none, 0, 200)},
        {"tower order on no socket", order(Owner::ours, 0, 900)},
        {"tower order on a negative socket", order(Owner::ours, 0, 50)},
        {"unknown event kind", unknownKind},
        {"due time not finite", infinite},
        {"due time long before the battle", longBefore},
        {"due time after the battle's span", afterTheSpan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t lines = log.lines.size();
        const int before = EventHandler::latestProcessedIndex();
        EXPECT_FALSE(NetCtrlBattle::OnEventReceived(c.e));
        // A refused event still advances the index, because it counts the messages the server sent
        // and not those that were accepted.
        EXPECT_EQ(EventHandler::latestProcessedIndex(), before + 1);
        EXPECT_EQ(log.lines.size(), lines + 1);
    }
    EXPECT_EQ(EventHandler::EventListCount(), 0);
    // The unchanged order is accepted, which shows that the refusals came from the changes and not
    // from the setup.
    EXPECT_TRUE(NetCtrlBattle::OnEventReceived(order(Owner::ours, 0, 200)));
}

TEST_F(EventRules, ServerTicksOutOfOrderOrOutsideTheBattlesSpanAreRejected) {
    EXPECT_TRUE(NetCtrlBattle::OnTimeReceived(120));
    // Not a number, negative, earlier than the accepted 120, and 1 ms beyond the battle's span.
    for (const double t :
         {std::numeric_limits<double>::quiet_NaN(), -5.0, 60.0, 120 + GeneralConfig::MaxBattleSpanMs + 1}) {
        SCOPED_TRACE(t);
        const int before = EventHandler::latestProcessedIndex();
        EXPECT_FALSE(NetCtrlBattle::OnTimeReceived(t));
        EXPECT_EQ(EventHandler::latestProcessedIndex(), before + 1);  // counted as the server sent it
    }
    EXPECT_TRUE(NetCtrlBattle::OnTimeReceived(240));
    // The refused times left no trace in the queue, and 240 could still follow 120.
    EXPECT_EQ(GeneralConfig::timestampQ(), (std::deque<double>{120, 240}));
}

TEST_F(EventRules, AMalformedOrderAlreadyInTheListIsDroppedDuringTheTick) {
    // addEvent puts the order straight into the list, past the checks of OnEventReceived, so the
    // tick has to cope with deck index 50 by itself.
    EventHandler::addEvent(Order(Owner::theirs, 50, 10, 200));
    Add(EventType::DeployCrew, Owner::theirs, 0, 20, 0);
    EXPECT_NO_THROW(Tick(120));
    EXPECT_EQ(theirs().itemCount(), 3);
    // The delivery at 20 still arrives: the bad order is dropped alone and does not end the tick.
    EXPECT_EQ(theirs().mana, 11);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(EventRules, AnOrderOfACardTheOwnerDoesNotOwnIsRejected) {
    auto& items = *state.enemyProfile.items;
    // Takes the card out of the enemy's owned items while the deck still lists it, so the deck
    // index is valid and just the ownership check can refuse the order.
    std::erase_if(items, [](const CxShared::Item& i) { return i.weaponType == WeaponType::BazookaTower; });
    // Their deck 1 starts with the BazookaTower.
    EXPECT_FALSE(NetCtrlBattle::OnEventReceived(Order(Owner::theirs, 0, 10, 200)));
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
