// Beam views: the laser tower holds its beam on the target while it fires; the laser gun and the
// parasite load, turn toward their target, hold their beam and, once their shots are used up,
// switch it off, turn back to their rest angle and unload. Each beam is drawn on the frame.

#include <cmath>

#include "client/battle_view/BeamWeaponViews.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/TowerComponent.h"
#include "shared/time/TimeModule.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;
using GunState = LazerGunComponent::GunState;

class BeamViewTest : public ViewFixture {
protected:
    BeamViewTest() {
        CxShared::TimeModule::SetSource(
            [this] { return static_cast<std::int64_t>(now * CxShared::TimeModule::TicksPerMillisecond); });
    }
    ~BeamViewTest() override { CxShared::TimeModule::ResetSource(); }

    // Frames of 1/60 s on both the engine's clock and the views' wall clock.
    void Advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < std::max(frames, 1); ++i) {
            now += 1000.0 / 60;
            runner.Step();
        }
    }
    template <class T>
    T& ItemAt(Owner o, int slot) {
        auto* item = dynamic_cast<T*>(view.ItemAt(o, slot));
        EXPECT_NE(item, nullptr);
        return *item;
    }
    // Pixels of a strongly red or green beam on the frame, through a camera on the board.
    int BeamPixels(bool green) {
        if (!camera_) {
            Ref<GameObject> cam = engine.CreateObject("Main Camera");
            cam->SetTag("MainCamera");
            cam->GetTransform().SetPosition({6.5f, 4.5f, -10});
            camera_ = Ref<Engine::Camera>(&cam->AddComponent<Engine::Camera>());
            camera_->SetOrthographicSize(7);
            camera_->SetBackgroundColor(Engine::Color::Hex(0x000000ff));
        }
        runner.Step();
        const Engine::Image frame = presentation.Renderer().ReadPixels();
        int count = 0;
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const Engine::Rgba8 p = frame.At(x, y);
                const bool red = p.r > 200 && p.g < 120 && p.b < 150;
                const bool greenish = p.g > 180 && p.r < 150 && p.b < 130;
                if (green ? greenish : red)
                    ++count;
            }
        }
        return count;
    }
    double now = 1.0e12;
    Ref<Engine::Camera> camera_;
};

TEST_F(BeamViewTest, ALaserTowerHoldsItsBeamOnItsTargetUntilAFifthOfASecondAfterItsLastShot) {
    const int slot = Place(Owner::ours, WeaponType::LaserTower, 0);
    auto& laser = ItemAt<LaserTowerComponent>(Owner::ours, slot);
    ASSERT_TRUE(laser.beam);
    EXPECT_FALSE(laser.beam->ActiveSelf());
    const int before = BeamPixels(false);

    EXPECT_EQ(laser.fire({4, 8}, true), Ref<GameObject>()) << "a beam, no projectile";
    EXPECT_FALSE(laser.beam->ActiveSelf()) << "shown a frame later";
    Advance(1.0 / 60);
    ASSERT_TRUE(laser.beam->ActiveSelf());
    const Engine::Vec3 at = laser.beam->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 4);
    EXPECT_FLOAT_EQ(at.y, 8);
    EXPECT_GT(BeamPixels(false), before + 100) << "the beam is drawn from the tower to its target";

    Advance(0.1);
    laser.fire({4, 8}, true);  // a second shot holds the beam
    Advance(0.15);
    EXPECT_TRUE(laser.beam->ActiveSelf());
    Advance(0.1);
    EXPECT_FALSE(laser.beam->ActiveSelf());
}

TEST_F(BeamViewTest, ALaserGunLoadsAimsFiresAndTurnsBackToRestWhenItsShotsAreUsedUp) {
    const int slot = Place(Owner::ours, WeaponType::LazerGun, 0);
    auto& gun = ItemAt<LazerGunComponent>(Owner::ours, slot);
    Advance(2.0 / 60);
    EXPECT_EQ(gun.gunState, GunState::Deactive);
    EXPECT_FLOAT_EQ(gun.currentRotation, 90);
    ASSERT_TRUE(gun.beam);

    view.aimAtTarget(Owner::ours, slot, 60);
    EXPECT_EQ(gun.gunState, GunState::AimRecieved);
    Advance(1.0 / 60);
    EXPECT_EQ(gun.gunState, GunState::Loading);
    Advance(0.5);
    EXPECT_EQ(gun.gunState, GunState::Loading) << "loading takes 0.8 s";
    Advance(0.4);
    EXPECT_EQ(gun.gunState, GunState::RotateAiming);
    Advance(1.5);
    EXPECT_NEAR(gun.currentRotation, 60, 10) << "turned toward its target";

    const int before = BeamPixels(false);
    view.fire(Owner::ours, slot, Point{8, 9}, true);
    Advance(2.0 / 60);
    EXPECT_TRUE(gun.beam->ActiveSelf());
    EXPECT_TRUE(gun.BeamShown());
    EXPECT_GT(BeamPixels(false), before + 100) << "the beam is drawn";

    gun.setHealth(0, false);  // its last shot used
    Advance(1.0 / 60);
    EXPECT_EQ(gun.gunState, GunState::RotateReturning);
    Advance(1.0 / 60);
    EXPECT_FALSE(gun.beam->ActiveSelf()) << "switched off a frame later";
    Advance(0.6);  // about 30 degrees back at 100 a second, the last 5 at once
    EXPECT_EQ(gun.gunState, GunState::Deactive);
    EXPECT_FLOAT_EQ(gun.currentRotation, 90);
}

TEST_F(BeamViewTest, AnEnemyParasiteRestsDownwardAndShowsItsEffectWithItsBeam) {
    const int slot = Place(Owner::theirs, WeaponType::Parasite, 0);
    auto& parasite = ItemAt<ParasiteComponent>(Owner::theirs, slot);
    Advance(2.0 / 60);
    EXPECT_FLOAT_EQ(parasite.currentRotation, -90);
    EXPECT_FLOAT_EQ(parasite.rdegree, -90);
    ASSERT_TRUE(parasite.EffectObject);
    EXPECT_FALSE(parasite.EffectObject->ActiveSelf());

    view.aimAtTarget(Owner::theirs, slot, -120);
    Advance(1.0);
    EXPECT_EQ(parasite.gunState, GunState::RotateAiming);
    const int before = BeamPixels(true);
    parasite.fire({5, 1}, true);
    Advance(2.0 / 60);
    EXPECT_TRUE(parasite.beam->ActiveSelf());
    EXPECT_TRUE(parasite.EffectObject->ActiveSelf());
    EXPECT_GT(BeamPixels(true), before + 50) << "the beam is drawn";

    parasite.setHealth(0, false);
    Advance(0.5);  // back at 200 degrees a second
    EXPECT_EQ(parasite.gunState, GunState::Deactive);
    EXPECT_FLOAT_EQ(parasite.currentRotation, -90);
    EXPECT_FALSE(parasite.beam->ActiveSelf());
    EXPECT_FALSE(parasite.EffectObject->ActiveSelf());
}

// While its beam shows, the parasite hangs its indicator on the enemy tower it drains, filled
// with its charge; the indicator goes a frame after the beam is switched off.
TEST_F(BeamViewTest, TheParasiteMarksTheTowerItDrainsWhileItsBeamShows) {
    const int tower = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    const int slot = Place(Owner::ours, WeaponType::Parasite, 0);
    ship(Owner::ours).item(slot).selectedTargetWId = tower;
    auto& parasite = ItemAt<ParasiteComponent>(Owner::ours, slot);
    auto& target = ItemAt<TowerComponent>(Owner::theirs, tower);
    Advance(1.1);  // the tower's bar, where the indicator hangs, shows after a second
    view.aimAtTarget(Owner::ours, slot, 60);
    Advance(1.0);
    parasite.fire({5, 9}, true);
    EXPECT_FALSE(parasite.indicator) << "hung a frame later";
    Advance(1.0 / 60);
    ASSERT_TRUE(parasite.indicator);
    EXPECT_TRUE(target.indicators[0]);
    EXPECT_EQ(parasite.indicator->indicatorIndexInTowerStack, 0);
    EXPECT_TRUE(
        parasite.indicator->GetGameObject().GetTransform().IsChildOf(target._barInstance->GetTransform()))
        << "on the drained tower's bar";

    parasite.setHealth(0.5f, false);
    Advance(1.0);
    EXPECT_NEAR(parasite.indicator->Fill(), 0.5f, 0.01f) << "its charge";

    Ref<GameObject> shown(&parasite.indicator->GetGameObject());
    parasite.setHealth(0, false);  // the last shot used: the beam goes off
    Advance(2.0 / 60);
    EXPECT_FALSE(parasite.indicator);
    EXPECT_FALSE(target.indicators[0]) << "its place is free again";
    Advance(1.0 / 60);
    EXPECT_FALSE(shown) << "and the indicator is gone";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
