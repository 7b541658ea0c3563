// System views: the battery and level badge, the indicator hung on the served tower, and the
// activation of the booster, healer, repair and tesla views.

#include "client/battle_view/GenericBar.h"
#include "client/battle_view/SystemComponent.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/ViewAssets.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

// Drives the support-system views through the battle view's calls and checks what they leave on
// the tower they serve. Each test places a tower first, then ties one or more systems to it
// through the model's selectedTargetWId, and sends activation, switch-off or health calls. Some
// effects show within the call; others need a Step, in which the views read the model again. The
// tower's indicator places are the state that two systems share.
class SystemViewTest : public ViewFixture {
protected:
    // A system of a kind on a side, serving the tower in `towerSlot`.
    template <class T>
    T& System(Owner o, WeaponType kind, int posIndex, int towerSlot, int* slotOut = nullptr) {
        // Place returns the slot under which both the model item and its view are reached, so the
        // two can be set up together.
        const int slot = Place(o, kind, posIndex);
        ship(o).item(slot).selectedTargetWId = towerSlot;
        ship(o).item(slot).health = 1;
        if (slotOut != nullptr)
            *slotOut = slot;
        // A fatal ASSERT cannot be used in a function that returns a value, so a wrong kind is
        // just recorded here. The caller has to ask for the view type that fits `kind`.
        auto* s = dynamic_cast<T*>(view.ItemAt(o, slot));
        EXPECT_NE(s, nullptr);
        s->health = 1;
        return *s;
    }
    // The cast is not checked, so `slot` must hold a tower view.
    TowerComponent& Tower(Owner o, int slot) { return *dynamic_cast<TowerComponent*>(view.ItemAt(o, slot)); }
};

TEST_F(SystemViewTest, TwoSystemsOnOneTowerTakeTheFirstPlacesAndFreeThemWhenTheyDie) {
    const int tower = Place(Owner::ours, WeaponType::DefenceTower, 0);
    int first = -1, second = -1;
    auto& booster = System<BoosterComponent>(Owner::ours, WeaponType::Booster, 0, tower, &first);
    auto& healer = System<HealerComponent>(Owner::ours, WeaponType::Healer, 1, tower, &second);
    // The order of activation decides the places: the booster comes first and gets 0, the healer
    // gets 1.
    view.startActivatingSystem(Owner::ours, first);
    view.startActivatingSystem(Owner::ours, second);
    ASSERT_TRUE(booster.indicator);
    ASSERT_TRUE(healer.indicator);
    EXPECT_EQ(booster.indicator->indicatorIndexInTowerStack, 0);
    EXPECT_EQ(healer.indicator->indicatorIndexInTowerStack, 1);
    Step();
    // The change is made in the model alone. The booster's view finds it at the next step, drops
    // its indicator and gives up place 0, while the healer keeps place 1.
    ship(Owner::ours).item(first).health = 0;
    Step();
    EXPECT_FALSE(booster.indicator);
    EXPECT_FALSE(Tower(Owner::ours, tower).indicators[0]);
    EXPECT_TRUE(Tower(Owner::ours, tower).indicators[1]);
    Ref<GameObject> next = engine.Instantiate(ViewAssets::TowerIndicator(WeaponType::Booster));
    // The new indicator lands in the freed place 0 and not behind the healer, so places are reused
    // without moving those still held.
    EXPECT_EQ(Tower(Owner::ours, tower).AddIndicator(*next), 0);
}

TEST_F(SystemViewTest, ABoosterReplaysItsActivationAfterASwitchOffAndAHealerDoesNot) {
    const int tower = Place(Owner::ours, WeaponType::DefenceTower, 0);
    int b = -1, h = -1;
    auto& booster = System<BoosterComponent>(Owner::ours, WeaponType::Booster, 0, tower, &b);
    auto& healer = System<HealerComponent>(Owner::ours, WeaponType::Healer, 1, tower, &h);
    for (int slot : {b, h})
        view.setSystemActive(Owner::ours, slot);
    Step();
    EXPECT_TRUE(booster.isAnimating);
    EXPECT_TRUE(healer.isAnimating);
    const Engine::Vec3 at = Tower(Owner::ours, tower).GetTransform().Position();
    // The effect belongs at the served tower's position, not at the booster's own.
    EXPECT_FLOAT_EQ(booster.EffectObject->GetTransform().Position().x, at.x);
    EXPECT_FLOAT_EQ(booster.EffectObject->GetTransform().Position().y, at.y);
    for (int slot : {b, h})
        view.getDecharged(Owner::ours, slot);
    // No step lies between the switch-off and this check: the flag is cleared within the call.
    EXPECT_FALSE(booster.isAnimating);
    EXPECT_EQ(booster.state, SystemComponent::State::NotActive);
    view.updateHealth(Owner::ours, h, 0, false);  // a healer rests once it has no health left
    Step();
    EXPECT_EQ(healer.state, SystemComponent::State::NotActive);
    view.updateHealth(Owner::ours, h, 1, false);
    view.setSystemActive(Owner::ours, h);
    view.setSystemActive(Owner::ours, b);
    Step();
    // The flag was false after the switch-off, so true here means that the activation was played
    // again. The healer's flag stayed true throughout and says nothing of a replay.
    EXPECT_TRUE(booster.isAnimating);
    EXPECT_TRUE(healer.isAnimating);  // never cleared: its effect was started once
}

TEST_F(SystemViewTest, AnEnemyBoosterHidesItsBatteryAndPlacesItsBadgeAndEffect) {
    const int tower = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    int slot = -1;
    auto& booster = System<BoosterComponent>(Owner::theirs, WeaponType::Booster, 0, tower, &slot);
    ASSERT_TRUE(booster._barInstance);
    EXPECT_FALSE(booster._barInstance->ActiveSelf());
    ASSERT_TRUE(booster._levelObj);
    // The badge is checked in local coordinates, so the result does not depend on where the
    // booster stands.
    const Engine::Vec3 badge = booster._levelObj->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(badge.x, 0.035f);
    EXPECT_FLOAT_EQ(badge.y, 0.085f);
    view.setSystemActive(Owner::theirs, slot);
    Step();
    const Engine::Vec3 at = Tower(Owner::theirs, tower).GetTransform().Position();
    // On the enemy side the effect sits 0.27 above the tower, whereas an own booster's effect has
    // exactly the tower's y.
    EXPECT_NEAR(booster.EffectObject->GetTransform().Position().y, at.y + 0.27f, 1e-5);
}

TEST_F(SystemViewTest, ARepairThatStartedIsNotSentAwayAtSwitchOff) {
    const int tower = Place(Owner::ours, WeaponType::DefenceTower, 0);
    int slot = -1;
    auto& repair = System<RepairComponent>(Owner::ours, WeaponType::Repair, 0, tower, &slot);
    view.startActivatingSystem(Owner::ours, slot);
    ASSERT_TRUE(repair._effectInstance);
    view.aimAtTarget(Owner::ours, slot, 0);
    // The aim takes the repair out of its activation, so the switch-off below meets it in between
    // and still has to end in NotActive.
    EXPECT_EQ(repair.state, SystemComponent::State::SomethingInBetween);
    view.getDecharged(Owner::ours, slot);
    EXPECT_EQ(repair.state, SystemComponent::State::NotActive);
}

TEST_F(SystemViewTest, TheTeslaStrikesItsTargetAFrameLaterWithoutAnIndicator) {
    const int tower = Place(Owner::ours, WeaponType::DefenceTower, 0);
    int slot = -1;
    auto& tesla = System<TeslaComponent>(Owner::ours, WeaponType::Tesla, 0, tower, &slot);
    view.startActivatingSystem(Owner::ours, slot);
    EXPECT_FALSE(tesla.indicator);
    // Without an indicator the tesla must not take up a place on the tower either.
    EXPECT_FALSE(Tower(Owner::ours, tower).indicators[0]);
    Step(2);
    bool struck = false;
    // The expected point comes from the model item, not from the tower's view.
    const Point at = ship(Owner::ours).item(tower).realPosition;
    // The strike is searched among the scene's root objects, so it must not be parented to the
    // tesla or the tower. Its x and y are compared exactly.
    for (GameObject* o : engine.Scenes().ActiveScene()->RootObjects()) {
        const Engine::Vec3 p = o->GetTransform().Position();
        if (o->Name() == "TeslaStrike" && p.x == at.x && p.y == at.y)
            struck = true;
    }
    EXPECT_TRUE(struck);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
