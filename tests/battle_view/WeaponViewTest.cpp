// Weapon views: battery and badge, the mask switch, and the shots of the cannon, fast freeze,
// gatling, rain rocket and rocket launcher views.

#include "client/battle_view/GenericBar.h"
#include "client/battle_view/RocketWeaponViews.h"
#include "client/battle_view/WeaponComponent.h"
#include "client/battle_view/effects/RainRocketBullet.h"
#include "shared/time/TimeModule.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

constexpr const char* kShot = "Assets/Prefabs/Test/Shot.prefab";

class WeaponViewTest : public ViewFixture {
protected:
    WeaponViewTest() {
        // The builder runs each time the template is instantiated, so the counter equals the
        // number of projectiles made. It adds no component, so a counted shot has no flight or
        // impact of its own.
        engine.Templates().Register(kShot, [this](GameObject&) { ++shots; });
    }
    template <class T>
    T& WeaponAt(Owner o, int slot) {
        auto* w = dynamic_cast<T*>(view.ItemAt(o, slot));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    int shots = 0;
};

TEST_F(WeaponViewTest, BatteryBadgeAndMaskFollowTheOwner) {
    const int ours = Place(Owner::ours, WeaponType::Cannon, 0);
    const int theirs = Place(Owner::theirs, WeaponType::Cannon, 0);
    auto& a = WeaponAt<WeaponComponent>(Owner::ours, ours);
    auto& b = WeaponAt<WeaponComponent>(Owner::theirs, theirs);
    ASSERT_TRUE(a._barInstance);
    // Both sides have a battery bar, but only ours is switched on. Theirs exists and stays hidden.
    EXPECT_TRUE(a._barInstance->ActiveSelf());
    EXPECT_FALSE(b._barInstance->ActiveSelf());
    EXPECT_FALSE(a._levelObj);
    runner.RunFor(0.8);  // the badge comes 0.75 s after the level
    ASSERT_TRUE(a._levelObj);
    ASSERT_TRUE(b._levelObj);
    // Their badge sits 0.035 to the side of the weapon's centre, ours exactly on it.
    EXPECT_FLOAT_EQ(b._levelObj->GetTransform().LocalPosition().x, 0.035f);
    EXPECT_FLOAT_EQ(a._levelObj->GetTransform().LocalPosition().x, 0);
    view.TurnOffLevelAndSetVisibleInsideMask(Owner::ours, ours);
    EXPECT_FALSE(a._levelObj->ActiveSelf());
    // The mask setting has to reach every sprite renderer in the weapon's tree. A part left out
    // would still be drawn outside the mask.
    for (auto* r : a.GetGameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
        EXPECT_EQ(r->GetMaskInteraction(), Engine::MaskInteraction::VisibleInsideMask);
    }
    view.aimAtTarget(Owner::ours, ours, 30);  // a weapon only takes the angle
    EXPECT_FLOAT_EQ(a.rdegree, 30);
    // Aiming must not start the gun's animation. The rocket weapons differ: for them an aim begins
    // the loading.
    EXPECT_EQ(a.animator->GetInteger("gunState"), 0);
}

TEST_F(WeaponViewTest, ACannonFiresBothBarrels) {
    const int slot = Place(Owner::ours, WeaponType::Cannon, 0);
    auto& cannon = WeaponAt<CanonComponent>(Owner::ours, slot);
    cannon.bulletTemplate.clear();
    // Without a template the call returns an empty reference and makes nothing, so the counter
    // stays at 0.
    EXPECT_EQ(cannon.fire({5, 5}, true), Ref<GameObject>());  // no projectile template: nothing
    EXPECT_EQ(shots, 0);
    cannon.bulletTemplate = kShot;
    view.fire(Owner::ours, slot, Point{5, 5}, true);
    // One call gives one shot for each fire point, so the counter goes from 0 to 2.
    EXPECT_EQ(shots, 2);
    // With the second fire point gone the first still shoots, and the counter goes from 2 to 3.
    // The returned reference is empty all the same, so a caller cannot read it as a sign that
    // nothing was fired.
    cannon.FirePoint2 = {};
    EXPECT_EQ(cannon.fire({5, 5}, true), Ref<GameObject>());  // one barrel: nothing returned
    EXPECT_EQ(shots, 3);
}

TEST_F(WeaponViewTest, AGatlingSpinsDownThreeTenthsOfASecondAfterItsLastShot) {
    const int slot = Place(Owner::ours, WeaponType::Gatling, 0);
    auto& gatling = WeaponAt<GatlingComponent>(Owner::ours, slot);
    gatling.bulletTemplate = kShot;
    for (int i = 0; i < 3; ++i) {
        view.fire(Owner::ours, slot, Point{4, 4}, true);
        // The shots fall at 0, 0.1 and 0.2 s, and the loop ends at 0.3 s.
        runner.RunFor(0.1);
    }
    EXPECT_EQ(shots, 3);
    EXPECT_GT(gatling._stackCounter, 0);
    runner.RunFor(0.15);
    // At 0.45 s the first shot is 0.45 s old but the last only 0.25 s. The counter must still be
    // up, which shows that the delay runs from the latest shot.
    EXPECT_GT(gatling._stackCounter, 0);
    runner.RunFor(0.2);
    // Now 0.45 s have passed since the last shot, more than the 0.3 s delay, so the counter is
    // back at 0.
    EXPECT_EQ(gatling._stackCounter, 0);
}

TEST_F(WeaponViewTest, RainRocketsLeaveFromAlternateSidesAndTheLauncherUnloadsAfterThreeSeconds) {
    double now = 1.0e12;
    // The time source reads the local variable by reference, so the test moves this clock by hand
    // and stepping frames does not advance it. The source must be reset before the variable goes
    // out of scope.
    CxShared::TimeModule::SetSource(
        [&now] { return static_cast<std::int64_t>(now * CxShared::TimeModule::TicksPerMillisecond); });
    const int slot = Place(Owner::ours, WeaponType::RainRocket, 0);
    auto& rain = WeaponAt<RainRocketComponent>(Owner::ours, slot);
    using State = RainRocketComponent::GunState;
    Step();
    EXPECT_EQ(rain.gunState, State::Deactive);
    // The aim wakes the launcher: it rests in Deactive until it has a direction, and the next
    // frame finds it in Loading.
    view.aimAtTarget(Owner::ours, slot, 70);
    Step();
    EXPECT_EQ(rain.gunState, State::Loading);

    std::vector<GameObject*> sides;
    for (int shot = 0; shot < 3; ++shot) {
        Ref<GameObject> rocket = rain.fire({6, 9}, shot == 0);
        ASSERT_TRUE(rocket);
        // The rocket is still a child of the fire point it left from, so the address of its parent
        // tells which side was used.
        sides.push_back(rocket->GetTransform().Parent() ? &rocket->GetTransform().Parent()->GetGameObject()
                                                        : nullptr);
        auto* body = rocket->GetComponent<RainRocketBullet>();
        ASSERT_NE(body, nullptr);
        // Each coordinate may be off by up to half a unit, because the rockets scatter around the
        // point they are fired at.
        EXPECT_NEAR(body->target.x, 6, 0.5f);
        EXPECT_NEAR(body->target.y, 9, 0.5f);
        Step();
        ASSERT_TRUE(body->_particleSystem);
        EXPECT_EQ(body->_particleSystem->ParticleCount(), 1u) << "the rocket is drawn";
    }
    // The sides alternate starting with FirePoint, so the third rocket leaves from the same side
    // as the first.
    EXPECT_EQ(sides,
              (std::vector<GameObject*>{rain.FirePoint.Get(), rain.FirePoint2.Get(), rain.FirePoint.Get()}));
    EXPECT_EQ(rain.gunState, State::Waiting);
    // The clock has stood still during the shots, so this makes 2900 ms since the last one, just
    // short of the three seconds. The next 200 ms bring it to 3100.
    now += 2900;
    Step();
    EXPECT_EQ(rain.gunState, State::Waiting);
    now += 200;
    // Two frames are given, as the launcher may need one to begin unloading and another to come to
    // rest.
    Step(2);
    EXPECT_EQ(rain.gunState, State::Deactive);
    CxShared::TimeModule::ResetSource();
}

// The rocket launcher's shot moves its fire point onto the target and plays its launch, whose
// flash shows and whose event sends one rocket at the fire point; it unloads 3 s after its last
// shot.
TEST_F(WeaponViewTest, ARocketLauncherLaunchesOntoItsTargetAndUnloadsThreeSecondsAfterItsLastShot) {
    double now = 1.0e12;
    // Here too the clock moves only when the test changes it, so the unloading time can be tested
    // apart from the frames that the launch animation needs.
    CxShared::TimeModule::SetSource(
        [&now] { return static_cast<std::int64_t>(now * CxShared::TimeModule::TicksPerMillisecond); });
    const int slot = Place(Owner::ours, WeaponType::RocketLauncher, 0);
    auto& launcher = WeaponAt<RocketLauncherComponent>(Owner::ours, slot);
    using State = RocketLauncherComponent::GunState;
    Step();
    EXPECT_EQ(launcher.gunState, State::Deactive);
    view.aimAtTarget(Owner::ours, slot, 70);
    // The aim is recorded in the state at once, before a frame runs, and the next frame turns it
    // into Loading.
    EXPECT_EQ(launcher.gunState, State::AimRecieved);
    Step();
    EXPECT_EQ(launcher.gunState, State::Loading);

    launcher.bulletTemplate = kShot;
    EXPECT_EQ(launcher.fire({6, 9}, true), Ref<GameObject>()) << "no projectile from the shot itself";
    ASSERT_TRUE(launcher.FirePoint);
    EXPECT_FLOAT_EQ(launcher.FirePoint->GetTransform().Position().x, 6);
    EXPECT_FLOAT_EQ(launcher.FirePoint->GetTransform().Position().y, 9);
    // The shot moves the fire point and starts the launch but creates nothing yet. The rocket
    // comes later, from the event in the launch animation, and is the first to raise the counter.
    EXPECT_EQ(shots, 0);
    Step();
    EXPECT_EQ(launcher.gunState, State::Waiting);
    GameObject& flash = launcher.ActivePart->GetTransform().Find("Flash")->GetGameObject();
    runner.RunFor(0.1);
    EXPECT_TRUE(launcher.animator->GetCurrentAnimatorStateInfo(0).IsName("Launch"));
    EXPECT_TRUE(flash.ActiveSelf()) << "the launch flash";
    EXPECT_EQ(shots, 1) << "the launch sends its rocket";
    runner.RunFor(0.5);
    EXPECT_FALSE(flash.ActiveSelf());
    // The launch has run for more than half a second and the counter is still 1, so the event
    // fires once per shot and the animation does not send a second rocket.
    EXPECT_EQ(shots, 1);

    // The frames stepped since the shot do not count, because the unloading time is read from the
    // hand-moved clock. It stands 2900 ms after the shot here and 3100 ms after the next change.
    now += 2900;
    Step();
    EXPECT_EQ(launcher.gunState, State::Waiting);
    now += 200;
    Step();
    // Unloading lasts one visible frame before the launcher rests, so the two states are checked
    // one step apart.
    EXPECT_EQ(launcher.gunState, State::Unloading);
    Step();
    EXPECT_EQ(launcher.gunState, State::Deactive);
    CxShared::TimeModule::ResetSource();
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
