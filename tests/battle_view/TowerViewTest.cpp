// Tower views: destruction and revival from the polled item, the boost growth, the shock look
// with its indicator, and the shell and flame towers.

#include "battle/towers/Tower.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/TowerComponent.h"
#include "shared/time/TimeModule.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::MaterialKind;
using Engine::Ref;

class TowerViewTest : public ViewFixture {
protected:
    ~TowerViewTest() override { CxShared::TimeModule::ResetSource(); }
    template <class T = TowerComponent>
    T& TowerAt(Owner o, int slot) {
        auto* t = dynamic_cast<T*>(view.ItemAt(o, slot));
        EXPECT_NE(t, nullptr);
        return *t;
    }
    static MaterialKind KindOf(const Ref<Engine::SpriteRenderer>& r) {
        return r->GetMaterial() ? r->GetMaterial()->Kind() : MaterialKind::Default;
    }
};

TEST_F(TowerViewTest, TheBarAppearsASecondAfterBinding) {
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    TowerComponent& tower = TowerAt(Owner::ours, slot);
    ASSERT_TRUE(tower._barInstance);
    EXPECT_FALSE(tower._barInstance->ActiveSelf());
    runner.RunFor(0.9);
    EXPECT_FALSE(tower._barInstance->ActiveSelf());
    runner.RunFor(0.2);
    EXPECT_TRUE(tower._barInstance->ActiveSelf());
    EXPECT_FALSE(TowerAt<BaseTowerComponent>(Owner::ours, 1)._barInstance);  // base towers have none
}

TEST_F(TowerViewTest, DestructionAndRevivalFollowTheItemsHealth) {
    const int slot = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    TowerComponent& tower = TowerAt(Owner::theirs, slot);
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
    const Engine::MaterialPtr own = tower.SpriteRenderers[0]->GetMaterial();
    EXPECT_NE(own, tower.SpriteRenderers[1]->GetMaterial());  // a copy each
    runner.RunFor(2.4);
    EXPECT_FLOAT_EQ(own->GetFloat("_Destroyer_Value_1"), 0);  // the dissolve waits 2.5 s
    runner.RunFor(2.3);
    EXPECT_FLOAT_EQ(own->GetFloat("_Destroyer_Value_1"), 1);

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
    runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(first.LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(tower.lastB, 1.2f);
    model.damageBoostFactor = 1.5f;
    runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(tower.lastB, 1.2f);  // a change between two boosts does nothing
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
    EXPECT_EQ(tower.shockIndicatorIndex, 0);
    EXPECT_TRUE(tower.indicators[0]);
    ship(Owner::ours).item(slot).health = 0;  // dies frozen
    Step();
    EXPECT_EQ(tower.shockIndicatorIndex, -1);
    EXPECT_FALSE(tower.indicators[0]);
}

TEST_F(TowerViewTest, TheShellMovesTheGunBehindItWhileClosed) {
    const int slot = Place(Owner::ours, WeaponType::ShellTower, 0);
    auto& shell = TowerAt<ShellTowerComponent>(Owner::ours, slot);
    shell._weaponSprite = shell.SpriteRenderers[1];
    const int order = shell._weaponSprite->SortingOrder();
    view.SwitchShellTowerShell(Owner::ours, slot, true, true);  // a hit on the closed shell only
    EXPECT_EQ(shell._weaponSprite->SortingOrder(), order);
    view.SwitchShellTowerShell(Owner::ours, slot, true, false);
    EXPECT_EQ(shell._weaponSprite->SortingOrder(), order - 2);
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
        CxShared::TimeModule::SetSource(
            [now] { return static_cast<std::int64_t>(now * CxShared::TimeModule::TicksPerMillisecond); });
        view.SetTemprature(Owner::ours, slot, 1, true);
    }
    EXPECT_EQ(flame.damageFlashes, 4);  // at 0, 300, 600 and 900 ms
    CxShared::TimeModule::SetSource([] {
        return static_cast<std::int64_t>((1.0e12 + 1300) * CxShared::TimeModule::TicksPerMillisecond);
    });
    view.SetTemprature(Owner::ours, slot, 0, true);  // cold: 500 ms apart
    EXPECT_EQ(flame.damageFlashes, 4);
    EXPECT_EQ(flame.fire({0, 0}, true), Ref<GameObject>());
    EXPECT_EQ(flame.flameStack, 1);
    runner.RunFor(0.3);
    EXPECT_EQ(flame.flameStack, 0);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
