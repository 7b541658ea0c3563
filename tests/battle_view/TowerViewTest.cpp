// Tower views: destruction and revival from the polled item, the boost growth, the shock look
// with its indicator, and the shell, flame, machine-gun, rage gun, sniper and anti-air towers.

#include <filesystem>

#include "battle/towers/Tower.h"
#include "battle/units/UnitKinds.h"
#include "client/app/audio/GameSounds.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/UnitComponent.h"
#include "engine/audio/SilentPlayLog.h"
#include "engine/audio/SoundFiles.h"
#include "shared/time/TimeModule.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::MaterialKind;
using Engine::Ref;

// Checks the tower views against the model they poll and against the calls the battle view passes
// on to them. A test places a tower, fetches its view by slot, changes the item or sends a call,
// and then runs frames for a measured time. Many checks come in pairs, one just before a delay
// ends and one just after, so changing a delay in a view means changing the run times here. Some
// tests also replace process-wide state, the clock and the sound library, which has to be put
// back.
class TowerViewTest : public ViewFixture {
protected:
    // Resetting the clock in the destructor covers a test that leaves early at a failed ASSERT, so
    // the next test does not run on a fixed time.
    ~TowerViewTest() override { CxShared::TimeModule::ResetSource(); }
    template <class T = TowerComponent>
    T& TowerAt(Owner o, int slot) {
        auto* t = dynamic_cast<T*>(view.ItemAt(o, slot));
        EXPECT_NE(t, nullptr);
        return *t;
    }
    static MaterialKind KindOf(const Ref<Engine::SpriteRenderer>& r) {
        // A renderer without a material counts as Default, so the helper can be used on a tower in
        // its plain look.
        return r->GetMaterial() ? r->GetMaterial()->Kind() : MaterialKind::Default;
    }
};

TEST_F(TowerViewTest, TheBarAppearsASecondAfterBinding) {
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    TowerComponent& tower = TowerAt(Owner::ours, slot);
    ASSERT_TRUE(tower._barInstance);
    EXPECT_FALSE(tower._barInstance->ActiveSelf());
    // The two runs bracket the delay: hidden at 0.9 s, shown at 1.1 s.
    runner.RunFor(0.9);
    EXPECT_FALSE(tower._barInstance->ActiveSelf());
    runner.RunFor(0.2);
    EXPECT_TRUE(tower._barInstance->ActiveSelf());
    // Slot 1 was not placed by this test; the ship already has a base tower there.
    EXPECT_FALSE(TowerAt<BaseTowerComponent>(Owner::ours, 1)._barInstance);  // base towers have none
}

TEST_F(TowerViewTest, DestructionAndRevivalFollowTheItemsHealth) {
    const int slot = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    TowerComponent& tower = TowerAt(Owner::theirs, slot);
    // Gets past the bar's one-second delay, so that a hidden bar after the death is due to the
    // death.
    runner.RunFor(1.2);
    ItemController& item = ship(Owner::theirs).item(slot);
    item.health = 0;
    Step();
    EXPECT_TRUE(tower._exploded);
    EXPECT_FALSE(tower._barInstance->ActiveSelf());
    ASSERT_TRUE(tower._fireAndSmokeInstance);
    EXPECT_TRUE(tower._fireAndSmokeInstance->ActiveSelf());
    ASSERT_FALSE(tower.SpriteRenderers.empty());
    for (const auto& r : tower.SpriteRenderers)
        EXPECT_EQ(KindOf(r), MaterialKind::Dissolve);
    // Keeping this pointer lets the dissolve be followed on the very copy the first renderer got.
    const Engine::MaterialPtr own = tower.SpriteRenderers[0]->GetMaterial();
    EXPECT_NE(own, tower.SpriteRenderers[1]->GetMaterial());  // a copy each
    runner.RunFor(2.4);
    EXPECT_FLOAT_EQ(own->GetFloat("_Destroyer_Value_1"), 0);  // the dissolve waits 2.5 s
    // Now about 4.7 s after the death: the dissolve began after 2.5 s and has reached its end
    // value 1.
    runner.RunFor(2.3);
    EXPECT_FLOAT_EQ(own->GetFloat("_Destroyer_Value_1"), 1);

    // Revival is polled like destruction. No call tells the view; one frame with health above zero
    // brings the bar and the plain materials back and hides the fire.
    item.health = 1;
    Step();
    EXPECT_FALSE(tower._exploded);
    EXPECT_TRUE(tower._hasBeenHealthy);
    EXPECT_TRUE(tower._barInstance->ActiveSelf());
    EXPECT_FALSE(tower._fireAndSmokeInstance->ActiveSelf());
    for (const auto& r : tower.SpriteRenderers)
        EXPECT_EQ(KindOf(r), MaterialKind::Default);
}

TEST_F(TowerViewTest, ABoostedTowerGrowsOnceAndShrinksWhenTheBoostEnds) {
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    TowerComponent& tower = TowerAt(Owner::ours, slot);
    auto& model = dynamic_cast<Tower&>(ship(Owner::ours).item(slot));
    Engine::Transform& first = tower.GetGameObject().ChildAt(0).GetTransform();
    model.damageBoostFactor = 1.2f;
    // After 0.6 s the growth is complete. The scale reached is 1.25 and not the factor 1.2, which
    // is kept in lastB instead.
    runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(first.LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(tower.lastB, 1.2f);
    model.damageBoostFactor = 1.5f;
    runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(tower.lastB, 1.2f);  // a change between two boosts does nothing
    // A factor of 1 stands for no boost: the scale returns to 1 within 0.4 s and lastB follows.
    model.damageBoostFactor = 1;
    runner.RunFor(0.4);
    EXPECT_FLOAT_EQ(first.LocalScale().x, 1);
    EXPECT_FLOAT_EQ(tower.lastB, 1);
}

TEST_F(TowerViewTest, AFrozenTowerShowsTheShockLookUntilItDies) {
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    TowerComponent& tower = TowerAt(Owner::ours, slot);
    view.getFreezed(Owner::ours, slot);
    Step();
    for (const auto& r : tower.SpriteRenderers)
        EXPECT_EQ(KindOf(r), MaterialKind::Shock);
    // The tower remembers which indicator place its shock took, here the first, so that it can
    // free that place later.
    EXPECT_EQ(tower.shockIndicatorIndex, 0);
    EXPECT_TRUE(tower.indicators[0]);
    // Nothing thaws the tower, so the death has to free the place by itself. The index goes back
    // to -1 because place 0 may then go to another indicator.
    ship(Owner::ours).item(slot).health = 0;  // dies frozen
    Step();
    EXPECT_EQ(tower.shockIndicatorIndex, -1);
    EXPECT_FALSE(tower.indicators[0]);
}

TEST_F(TowerViewTest, TheShellMovesTheGunBehindItWhileClosed) {
    const int slot = Place(Owner::ours, WeaponType::ShellTower, 0);
    auto& shell = TowerAt<ShellTowerComponent>(Owner::ours, slot);
    // The gun's sprite is picked by hand, so the test knows which renderer's sorting order the
    // view will move.
    shell._weaponSprite = shell.SpriteRenderers[1];
    const int order = shell._weaponSprite->SortingOrder();
    view.SwitchShellTowerShell(Owner::ours, slot, true, true);  // a hit on the closed shell only
    EXPECT_EQ(shell._weaponSprite->SortingOrder(), order);
    // Closing takes effect within the call and puts the gun two sorting orders back.
    view.SwitchShellTowerShell(Owner::ours, slot, true, false);
    EXPECT_EQ(shell._weaponSprite->SortingOrder(), order - 2);
    // Opening is delayed: the gun is still behind at 0.4 s and back at its first order by 0.7 s.
    view.SwitchShellTowerShell(Owner::ours, slot, false, false);
    runner.RunFor(0.4);
    EXPECT_EQ(shell._weaponSprite->SortingOrder(), order - 2);
    runner.RunFor(0.3);
    EXPECT_EQ(shell._weaponSprite->SortingOrder(), order);
}

TEST_F(TowerViewTest, AHotFlameTowerFlashesAtMostEveryQuarterSecond) {
    const int slot = Place(Owner::ours, WeaponType::FlameTower, 0);
    auto& flame = TowerAt<FlameTowerComponent>(Owner::ours, slot);
    for (int step = 0; step < 10; ++step) {  // damage every 100 ms at full heat
        const double now = 1.0e12 + 100.0 * step;
        // The clock counts in ticks, so the milliseconds are multiplied up. `now` is captured by
        // value because it ends with each pass of the loop while the source stays set.
        CxShared::TimeModule::SetSource(
            [now] { return static_cast<std::int64_t>(now * CxShared::TimeModule::TicksPerMillisecond); });
        view.SetTemprature(Owner::ours, slot, 1, true);
    }
    // With a gap of 250 ms the hits at 100 and 200 ms are too early and the one at 300 ms counts,
    // and so on: four flashes from ten hits.
    EXPECT_EQ(flame.damageFlashes, 4);  // at 0, 300, 600 and 900 ms
    CxShared::TimeModule::SetSource([] {
        return static_cast<std::int64_t>((1.0e12 + 1300) * CxShared::TimeModule::TicksPerMillisecond);
    });
    // 1300 ms is 400 ms after the last flash at 900 ms, enough for a hot tower but short of the
    // 500 ms a cold one needs.
    view.SetTemprature(Owner::ours, slot, 0, true);  // cold: 500 ms apart
    EXPECT_EQ(flame.damageFlashes, 4);
    // The flame tower returns no projectile. A shot shows as one more in flameStack, which is
    // taken back within 0.3 s.
    EXPECT_EQ(flame.fire({0, 0}, true), Ref<GameObject>());
    EXPECT_EQ(flame.flameStack, 1);
    runner.RunFor(0.3);
    EXPECT_EQ(flame.flameStack, 0);
}

// Shots 0.1 s apart keep one rattle going; it stops 0.2 s after the last. The facade's shot
// sound is not played over it.
TEST_F(TowerViewTest, AMachineGunRattlesFromItsFirstShotUntilAFifthOfASecondAfterItsLast) {
    Engine::SoundLibrary library(std::filesystem::path(CX_SOURCE_DIR) / "assets");
    // The library has to be set before the tower is placed, so that the view can find its clip
    // while it is being set up.
    Sounds::SetLibrary(&library);
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    auto& gun = TowerAt<MachinegunComponent>(Owner::ours, slot);
    // Cleared before the first ASSERT, which could leave the test early with the global still
    // pointing at the local library.
    Sounds::SetLibrary(nullptr);
    ASSERT_TRUE(gun._audioSource) << "the machine gun has its clip";
    EXPECT_FALSE(gun.shotSound);
    EXPECT_TRUE(gun._audioSource->Loop());
    // Empties the log, so that the count below covers the burst alone.
    Engine::ClearSilentPlayLog();
    for (int i = 0; i < 4; ++i) {
        view.fire(Owner::ours, slot, Point{4, 4}, true);
        runner.RunFor(0.1);
        EXPECT_TRUE(gun._audioSource->IsPlaying());
    }
    EXPECT_EQ(Engine::SilentPlayLog().size(), 1u) << "one rattle for the burst";
    // The last shot came 0.1 s before the loop ended. Now it is 0.15 s old and the rattle goes on;
    // after the next run it is 0.25 s old, past the 0.2 s limit.
    runner.RunFor(0.05);
    EXPECT_TRUE(gun._audioSource->IsPlaying());
    runner.RunFor(0.1);
    EXPECT_FALSE(gun._audioSource->IsPlaying());
    EXPECT_EQ(gun.SoundingShots(), 0);
}

// The rage gun's turret swells and its glow grows as it loses health; every shot has a second
// one 0.02 s later from the turret's centre, unturned.
TEST_F(TowerViewTest, ARageGunSwellsAsItLosesHealthAndFiresTwice) {
    const int slot = Place(Owner::ours, WeaponType::RagegunTower, 0);
    auto& rage = TowerAt<RagegunTowerComponent>(Owner::ours, slot);
    ASSERT_TRUE(rage.WeaponTransform);
    Step();
    // At full health the turret has its smallest scale, 0.9.
    EXPECT_FLOAT_EQ(rage.WeaponTransform->GetTransform().LocalScale().x, 0.9f);
    Engine::Animator* turret = rage.ActivePart->GetComponent<Engine::Animator>();
    ASSERT_NE(turret, nullptr);
    ASSERT_EQ(turret->LayerCount(), 2);
    // The rage effect plays on a layer of its own, the second one.
    EXPECT_TRUE(turret->GetCurrentAnimatorStateInfo(1).IsName("RageEffect"));
    GameObject* glow = rage.WeaponTransform->GetTransform().Find("Rage") != nullptr
                           ? &rage.WeaponTransform->GetTransform().Find("Rage")->GetGameObject()
                           : nullptr;
    ASSERT_NE(glow, nullptr);
    Step();
    // The sprite at full health is kept for comparison with the glow after the damage.
    const Engine::SpritePtr calm = glow->GetComponent<Engine::SpriteRenderer>()->GetSprite();

    view.updateHealth(Owner::ours, slot, 0.2f, false);
    Step(2);
    // The lost health 0.8 is divided by 2.5 and added to 0.9, which gives a scale of 1.22.
    EXPECT_NEAR(rage.WeaponTransform->GetTransform().LocalScale().x, 0.8f / 2.5f + 0.9f, 1e-5);
    // The layer's time serves as a gauge of the lost health and is at its end when 0.2 health is
    // left.
    EXPECT_NEAR(turret->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.0f, 1e-3) << "(1 - 0.2) / 0.8";
    EXPECT_NE(glow->GetComponent<Engine::SpriteRenderer>()->GetSprite(), calm) << "a redder glow";
    EXPECT_TRUE(glow->ActiveInHierarchy());

    int made = 0;
    // The callback runs for each object made from this template, so the shots can be counted
    // without searching the scene.
    engine.Templates().Register("Assets/Prefabs/Test/RageShot.prefab", [&](GameObject&) { ++made; });
    rage.bulletTemplate = "Assets/Prefabs/Test/RageShot.prefab";
    EXPECT_TRUE(rage.fire({rage.FirePoint->GetTransform().Position().x + 3, 8}, true));
    EXPECT_EQ(made, 1);
    // At 0.01 s the second shot is not yet due; at 0.04 s its 0.02 s delay has passed.
    runner.RunFor(0.01);
    EXPECT_EQ(made, 1);
    runner.RunFor(0.03);
    EXPECT_EQ(made, 2) << "the second shot";
}

// The sniper's pointer shows 0.1 s after an aim within 15 degrees, follows the aimed unit while
// the aims keep coming, and hides 0.3 s after the last.
TEST_F(TowerViewTest, TheSnipersPointerMarksTheUnitItAimsAtWhileTheAimsKeepComing) {
    const int slot = Place(Owner::ours, WeaponType::SniperTower, 0);
    auto& sniper = TowerAt<SniperComponent>(Owner::ours, slot);
    ASSERT_TRUE(sniper._targetPointer);
    EXPECT_FALSE(sniper._targetPointer->ActiveSelf());
    Ship& enemy = ship(Owner::theirs);
    const int id = enemy.piratesCount++;
    auto pirate = CreatePirate(id, Owner::theirs, Point{9, 12}, CxShared::PirateType::Sawman, 1);
    pirate->position = Point{9, 12};
    // The reference is taken before the pointer is moved into the ship. The move hands over
    // ownership but leaves the unit where it is, so the reference stays valid.
    const CxShared::Pirate& shownPirate = *pirate;
    enemy.pirates[id] = std::move(pirate);
    view.addPirate(Owner::theirs, id, shownPirate, 1);
    UnitComponent* unit = view.UnitAt(Owner::theirs, id);
    ASSERT_NE(unit, nullptr);
    Step();
    const Engine::Vec3 at = unit->getCenterPosition();
    const Engine::Vec3 pivot = sniper.RotationReference->GetTransform().Position();

    // Far from where the turret points: no pointer yet.
    const float far = sniper.currentRotation + 40;
    // The aimed point lies one unit from the pivot, 40 degrees off the turret's present rotation
    // and so well outside the 15.
    const float rad = far * 3.14159265f / 180;
    sniper.setRotationFrame({pivot.x + std::cos(rad), pivot.y + std::sin(rad)}, false, id);
    // Longer than the 0.1 s delay, so the pointer is hidden because of the angle and not because
    // it is too early.
    runner.RunFor(0.15);
    EXPECT_FALSE(sniper._targetPointer->ActiveSelf());

    // Forced onto the unit: within 15 degrees, so the pointer shows on it 0.1 s later.
    for (int i = 0; i < 5; ++i) {
        sniper.setRotationFrame({at.x, at.y}, true, id);
        // Aims 0.2 s apart come before the 0.3 s limit runs out, so the pointer must stay on
        // through all five.
        runner.RunFor(0.2);
        ASSERT_TRUE(sniper._targetPointer->ActiveSelf()) << i;
        EXPECT_TRUE(sniper._targetIndicatorOn);
    }
    const Engine::Vec3 shown = sniper._targetPointer->GetTransform().Position();
    EXPECT_NEAR(shown.x, at.x, 1e-4);
    EXPECT_NEAR(shown.y, at.y, 1e-4);
    // The last aim is now 0.7 s old. The view has dropped the unit's index, not just hidden the
    // pointer.
    runner.RunFor(0.5);
    EXPECT_EQ(sniper.currentPirateIndex, -1);
    EXPECT_FALSE(sniper._targetIndicatorOn);
    EXPECT_FALSE(sniper._targetPointer->ActiveSelf()) << "hidden once the aims stop";
}

// Both muzzles fire: the second shot leaves from the other barrel, with no second hit particle.
TEST_F(TowerViewTest, TheAntiAirTowerFiresFromBothMuzzles) {
    const int slot = Place(Owner::ours, WeaponType::AntiAirTower, 0);
    auto& tower = TowerAt<AntiAirTowerComponent>(Owner::ours, slot);
    ASSERT_TRUE(tower.FirePoint_2);
    int made = 0;
    engine.Templates().Register("Assets/Prefabs/Test/AntiAirShot.prefab", [&](GameObject&) { ++made; });
    tower.bulletTemplate = "Assets/Prefabs/Test/AntiAirShot.prefab";
    Step(2);
    // The returned object is the second muzzle's shot; the first one shows in the count alone.
    Ref<GameObject> second = tower.fire({4, 9}, true);
    EXPECT_EQ(made, 2);
    ASSERT_TRUE(second);
    const Engine::Vec3 a = tower.FirePoint->GetTransform().Position(),
                       b = tower.FirePoint_2->GetTransform().Position(),
                       shot = second->GetTransform().Position();
    // The barrels must be clearly apart, or a shot within 1e-4 of the second could not be told
    // from one leaving the first.
    EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 0.08f) << "two barrels side by side";
    EXPECT_NEAR(shot.x, b.x, 1e-4);
    EXPECT_NEAR(shot.y, b.y, 1e-4);
    EXPECT_EQ(tower._fireCount, 2) << "each muzzle's flash";
    runner.RunFor(0.6);
    EXPECT_EQ(tower._fireCount, 0);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
