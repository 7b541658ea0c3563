// What the tower and weapon kinds with looks of their own draw on the frame: the rocket launcher's
// launch flash, its rocket coming down on its target and its burst, the sniper's pointer on the unit it aims
// at, and the rage gun's glow as it loses health. A frame with all of them is saved to look at.

#include <filesystem>

#include "battle/units/UnitKinds.h"
#include "client/battle_view/RocketWeaponViews.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/UnitComponent.h"
#include "client/battle_view/effects/RocketComponent.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

class KindLooksTest : public ViewFixture {
protected:
    KindLooksTest() {
        Ref<GameObject> cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = Ref<Engine::Camera>(&cam->AddComponent<Engine::Camera>());
        camera->SetBackgroundColor(Engine::Color::Hex(0x000000ff));
        Look({6.5f, 4.5f, 0}, 7);
    }
    // The camera centred on a point, showing `halfHeight` world units above and below it.
    void Look(Engine::Vec3 at, float halfHeight) {
        camera->GetTransform().SetPosition({at.x, at.y, -10});
        camera->SetOrthographicSize(halfHeight);
    }
    Engine::Vec3 PositionOf(Owner o, int slot) { return view.ItemAt(o, slot)->GetTransform().Position(); }
    template <class T>
    T& ViewAt(Owner o, int slot) {
        auto* v = dynamic_cast<T*>(view.ItemAt(o, slot));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    Engine::Image Frame() {
        runner.Step();
        return presentation.Renderer().ReadPixels();
    }
    static int Differing(const Engine::Image& a, const Engine::Image& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const Engine::Rgba8 p = a.At(x, y), q = b.At(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60)
                    ++n;
            }
        }
        return n;
    }
    // Clearly red pixels (the sniper's sight, the rage glow).
    static int Red(const Engine::Image& frame) {
        int n = 0;
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const Engine::Rgba8 p = frame.At(x, y);
                if (p.r > 90 && p.r > p.g + 60 && p.r > p.b + 60)
                    ++n;
            }
        }
        return n;
    }
    // An enemy unit standing at `at`; returns its id.
    int Unit(Point at) {
        Ship& enemy = ship(Owner::theirs);
        const int id = enemy.piratesCount++;
        auto pirate = CreatePirate(id, Owner::theirs, at, CxShared::PirateType::Sawman, 1);
        pirate->position = at;
        const CxShared::Pirate& shown = *pirate;
        enemy.pirates[id] = std::move(pirate);
        view.addPirate(Owner::theirs, id, shown, 1);
        return id;
    }
    Ref<Engine::Camera> camera;
};

TEST_F(KindLooksTest, TheRocketLauncherFlashesAndItsRocketComesDownOnItsTargetAndBursts) {
    const int slot = Place(Owner::ours, WeaponType::RocketLauncher, 0);
    auto& launcher = ViewAt<RocketLauncherComponent>(Owner::ours, slot);
    const Engine::Vec3 pod = PositionOf(Owner::ours, slot);
    const Point target{pod.x + 1.5f, pod.y + 0.5f};
    runner.RunFor(1.2);
    view.aimAtTarget(Owner::ours, slot, 80);
    runner.RunFor(0.2);
    double& battleClock = state->events.globalCurrentTimestamp;
    launcher.fire({target.x, target.y}, true);
    Look(pod, 1.5f);
    runner.RunFor(0.1);
    const Engine::Image flash = Frame();
    runner.RunFor(0.5);
    const Engine::Image still = Frame();
    EXPECT_GT(Differing(flash, still), 100) << "the launch flash at the pod";

    // The rocket climbs off the screen and drops on the target once the battle clock says so.
    std::vector<RocketComponent*> rockets = engine.FindObjectsOfType<RocketComponent>(true);
    ASSERT_EQ(rockets.size(), 1u);
    RocketComponent& rocket = *rockets.front();
    Look({target.x, target.y, 0}, 1.5f);
    const Engine::Image empty = Frame();
    battleClock += 300;
    runner.RunUntil([&] { return rocket.state == RocketComponent::State::WaitingUp; }, 3.0);
    battleClock += 2000;
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            return rocket.state == RocketComponent::State::ComingDown &&
                   rocket.GetTransform().Position().y < target.y + 1.2f;
        },
        3.0));
    EXPECT_GT(Differing(Frame(), empty), 40) << "the rocket coming down";
    ASSERT_TRUE(runner.RunUntil([&] { return rocket.state == RocketComponent::State::Done; }, 2.0));
    runner.RunFor(0.1);
    EXPECT_GT(Differing(Frame(), empty), 300) << "the burst on the target";
}

TEST_F(KindLooksTest, TheSnipersSightShowsOnTheUnitItAimsAt) {
    const int slot = Place(Owner::ours, WeaponType::SniperTower, 0);
    auto& sniper = ViewAt<SniperComponent>(Owner::ours, slot);
    const int id = Unit(Point{7, 9});
    runner.RunFor(1.2);
    const Engine::Vec3 at = view.UnitAt(Owner::theirs, id)->getCenterPosition();
    Look(at, 1.5f);
    const int before = Red(Frame());
    for (int i = 0; i < 3; ++i) {  // aims 0.2 s apart hold the sight
        sniper.setRotationFrame({at.x, at.y}, true, id);
        runner.RunFor(0.2);
    }
    EXPECT_GT(Red(Frame()), before + 150) << "the sight is drawn";
}

TEST_F(KindLooksTest, TheRageGunGlowsRedderAsItLosesHealth) {
    const int slot = Place(Owner::ours, WeaponType::RagegunTower, 0);
    Look(PositionOf(Owner::ours, slot), 1.5f);
    runner.RunFor(1.2);
    const int calm = Red(Frame());
    view.updateHealth(Owner::ours, slot, 0.15f, false);
    runner.RunFor(0.1);
    EXPECT_GT(Red(Frame()), calm + 300) << "the rage glow";
}

// Every kind with a look of its own on one frame, mid-shot: battle_view_kinds.png in the build
// directory.
TEST_F(KindLooksTest, EveryKindMidShotIsSavedToLookAt) {
    const int rocket = Place(Owner::ours, WeaponType::RocketLauncher, 1);
    const int rage = Place(Owner::ours, WeaponType::RagegunTower, 0);
    const int sniper = Place(Owner::ours, WeaponType::SniperTower, 1);
    const int antiAir = Place(Owner::ours, WeaponType::AntiAirTower, 2);
    const int machineGun = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    const int unit = Unit(Point{7, 9});
    Look({6.5f, 4.5f, 0}, 5);
    runner.RunFor(1.2);
    view.aimAtTarget(Owner::ours, rocket, 80);
    view.updateHealth(Owner::ours, rage, 0.3f, false);
    runner.RunFor(0.2);
    const Engine::Vec3 at = view.UnitAt(Owner::theirs, unit)->getCenterPosition();
    ViewAt<SniperComponent>(Owner::ours, sniper).setRotationFrame({at.x, at.y}, true, unit);
    view.fire(Owner::ours, rocket, Point{7, 8}, true);  // its flash
    view.fire(Owner::ours, antiAir, Point{5, 9}, true);
    view.fire(Owner::theirs, machineGun, Point{6, 2}, true);
    for (int i = 0; i < 4; ++i) {
        ViewAt<SniperComponent>(Owner::ours, sniper).setRotationFrame({at.x, at.y}, true, unit);
        runner.RunFor(0.2);
    }
    const Engine::Image frame = Frame();
    const std::string path = (std::filesystem::current_path() / "battle_view_kinds.png").string();
    EXPECT_EQ(frame.SavePng(path), "");
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
