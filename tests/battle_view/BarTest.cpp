// The battle bars: their numbers, fills, trailing fills and glow, and the indicator stack that
// hangs on a tower bar.

#include "client/battle_view/BarFill.h"
#include "client/battle_view/BattleViewTemplates.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/ViewAssets.h"
#include "engine/PresentationLayer.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

TEST(BarNumbers, ItemHullAndLevelTexts) {
    struct Case {
        float value, multiplier;
        int item, hull;
    };
    // Item numbers round halves to even; hull numbers round up.
    const Case cases[] = {
        {0.0025f, 1, 2, 3},     {0.0035f, 1, 4, 4},      {1, 1, 1000, 1000}, {0.5004f, 1, 500, 501},
        {0.5f, 1.1f, 550, 550}, {0.50001f, 1, 500, 501}, {0, 3, 0, 0},       {0.25f, 2, 500, 500},
    };
    // The expected numbers follow from value x multiplier x 1000: 0.0025 gives 2.5, so 2 for an
    // item and 3 for the hull, while 0.5004 gives 500.4, so 500 and 501. 1.1f lies slightly above
    // 1.1, which puts the exact product of the 0.5 x 1.1 row a hair over 550; that excess must be
    // lost before the hull number is rounded up, or it would read 551.
    for (const Case& c : cases) {
        EXPECT_EQ(HealthNumber(c.value, c.multiplier), c.item) << c.value << " x " << c.multiplier;
        EXPECT_EQ(ShipHealthNumber(c.value, c.multiplier), c.hull) << c.value << " x " << c.multiplier;
    }
    // Levels below 1 are shown as 1, in the bar's text and in the badge's number alike.
    EXPECT_EQ(BarLevelText(0), "1");
    EXPECT_EQ(BarLevelText(-3), "1");
    EXPECT_EQ(BarLevelText(1), "1");
    EXPECT_EQ(BarLevelText(12), "12");
    WeaponsSystemsLevel badge;
    badge.SetLevelNumber(1);
    EXPECT_EQ(badge.Number(), 1);
    badge.SetLevelNumber(0);
    EXPECT_EQ(badge.Number(), 1);
    badge.SetLevelNumber(7);
    EXPECT_EQ(badge.Number(), 7);
}

class BarTest : public ViewFixture {
protected:
    // Instantiates a template and returns its component by reference. The local Ref ends with the
    // call while the tests go on using the component, so the object has to be kept alive by the
    // engine. T must be on the instantiated object itself, because the pointer is dereferenced
    // unchecked.
    template <class T>
    T& Bar(const char* address) {
        Ref<GameObject> o = engine.Instantiate(address);
        return *o->GetComponent<T>();
    }
    // The node must carry a BarFill, which holds the drawn fraction.
    static float FillOf(const Ref<GameObject>& node) { return node->GetComponent<BarFill>()->Fill(); }
};

TEST_F(BarTest, ATowerBarHitTwiceRestartsItsTrailFromTheMainFill) {
    auto& bar = Bar<TowerBar>(ViewAssets::TowerBarPlayer);
    // A trail of 1 s makes the waits below readable: 0.3 s lands in the middle of it, 1.2 s past
    // its end.
    bar.DiffTime = 1.0f;
    bar.setValue(0.6f, 1, false);
    EXPECT_FLOAT_EQ(FillOf(bar.barTransform), 0.6f);
    EXPECT_FLOAT_EQ(FillOf(bar.ImgDiffFill), 1.0f);  // the trail starts where the fill was
    runner.RunFor(0.3);
    const float trailing = FillOf(bar.ImgDiffFill);
    EXPECT_LT(trailing, 1.0f);
    EXPECT_GT(trailing, 0.6f);
    // The second hit comes while the trail is still between 1.0 and 0.6. The trail jumps to 0.6,
    // the main fill's value before this hit, instead of going on from where it was.
    bar.setValue(0.3f, 1, false);
    EXPECT_FLOAT_EQ(FillOf(bar.ImgDiffFill), 0.6f);
    runner.RunFor(1.2);
    EXPECT_FLOAT_EQ(FillOf(bar.ImgDiffFill), 0.3f);
    EXPECT_FLOAT_EQ(FillOf(bar.barTransform), 0.3f);
}

TEST_F(BarTest, AHitGlowsOnAMaterialOfTheBarsOwn) {
    auto& a = Bar<TowerBar>(ViewAssets::TowerBarEnemy);
    // Both bars come from the same template, so a glow written to a shared material would show up
    // on b as well.
    auto& b = Bar<TowerBar>(ViewAssets::TowerBarEnemy);
    a.setValue(0.9f, 1, true);
    b.setValue(0.9f, 1, false);
    auto* ra = a.barTransform->GetComponent<Engine::SpriteRenderer>();
    auto* rb = b.barTransform->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(ra->GetMaterial(), rb->GetMaterial());
    EXPECT_FLOAT_EQ(ra->GetMaterial()->GetFloat("_GlowAmount"), a.GlowLightValue);
    EXPECT_FLOAT_EQ(rb->GetMaterial()->GetFloat("_GlowAmount"), 0);
    // The glow has to fade by itself within GlowTime; no further setValue call ends it.
    runner.RunFor(a.GlowTime + 0.1);
    EXPECT_FLOAT_EQ(ra->GetMaterial()->GetFloat("_GlowAmount"), 0);
    const Engine::MaterialPtr first = ra->GetMaterial();
    a.setValue(0.8f, 1, true);
    EXPECT_EQ(ra->GetMaterial(), first);  // copied once, at the first update
}

TEST_F(BarTest, AUnitBarShowsAtTheFirstDamageAndStays) {
    auto& bar = Bar<UnitBar>(ViewAssets::UnitBarEnemy);
    bar.setValue(1, 1, true);
    EXPECT_FALSE(bar.BarAndFrameTransform->ActiveSelf());
    bar.setValue(0.99f, 1, true);
    EXPECT_TRUE(bar.BarAndFrameTransform->ActiveSelf());
    // Back at full health the bar stays visible: damage switches it on, and healing does not
    // switch it off.
    bar.setValue(1, 1, true);
    EXPECT_TRUE(bar.BarAndFrameTransform->ActiveSelf());
    bar.SetLevel(0);
    EXPECT_EQ(bar.Text(), "1");
}

TEST_F(BarTest, HealthAndGenericBarsFollowPushedFractions) {
    // This bar is put together by hand, so barTransform has to be assigned and given its BarFill
    // before the first setValue.
    Ref<GameObject> o = engine.CreateObject("ItemBar");
    auto& health = o->AddComponent<HealthBar>();
    health.barTransform = engine.CreateObject("Fill", o.Get());
    health.barTransform->AddComponent<BarFill>();
    health.setValue(0.0025f, 1, false);
    EXPECT_EQ(health.Text(), "2");
    EXPECT_FLOAT_EQ(FillOf(health.barTransform), 0.0025f);
    // The text is already up to date while hidden; activateText only makes it visible.
    EXPECT_FALSE(health.TextShown());
    health.activateText();
    EXPECT_TRUE(health.TextShown());

    Ref<GameObject> g = engine.CreateObject("Plain");
    auto& plain = g->AddComponent<GenericBar>();
    // Nothing assigns plain.bar: the component picks up this child by itself, so the child is
    // created before setValue is called.
    Ref<GameObject> inner = engine.CreateObject("Bar", g.Get());
    plain.setValue(0.35f, 4, true);
    EXPECT_EQ(plain.bar, inner);
    // A generic bar shows its fraction as the child's x scale. The multiplier of 4 does not enter
    // it, or x would be 1.4.
    const Engine::Vec3 s = inner->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(s.x, 0.35f);
    EXPECT_FLOAT_EQ(s.y, 1);
    EXPECT_FLOAT_EQ(s.z, 0);
}

TEST_F(BarTest, TheHullBarPulsesItsFillAndTrailsItsDiff) {
    const Ref<GameObject> hull = view.Ship(Owner::ours)->hullHealthBar;
    auto& bar = *hull->GetComponent<ShipHealthBar>();
    bar.DiffTime = 0.5f;
    bar.setValue(1, 1, false);
    // Waiting longer than DiffTime lets any trail from the first value settle, so the hit below
    // starts from a known 1.0.
    runner.RunFor(0.6);
    bar.setValue(0.7f, 1, true);
    auto fill = bar._fillImage->GetComponent<Engine::SpriteRenderer>()->GetMaterial();
    auto diff = bar._diffImage->GetComponent<Engine::SpriteRenderer>()->GetMaterial();
    EXPECT_FLOAT_EQ(fill->GetFloat("_Health"), 0.7f);
    EXPECT_FLOAT_EQ(diff->GetFloat("_HealthDiff"), 1.0f);
    EXPECT_FLOAT_EQ(fill->GetFloat("_DamagePulseIntesity"), 0.6f);
    EXPECT_EQ(bar.Text(), "700");
    runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(diff->GetFloat("_HealthDiff"), 0.7f);
    EXPECT_FLOAT_EQ(fill->GetFloat("_DamagePulseIntesity"), 0);
    // Each ship's bar has materials of its own.
    const Ref<GameObject> theirs = view.Ship(Owner::theirs)->hullHealthBar;
    EXPECT_NE(theirs->GetComponent<ShipHealthBar>()
                  ->_fillImage->GetComponent<Engine::SpriteRenderer>()
                  ->GetMaterial(),
              fill);
}

// The hull points are drawn: white text pixels appear right of the enemy's bar once it shows
// its number.
TEST_F(BarTest, TheHullBarsNumberIsDrawnBesideTheBar) {
    Ref<GameObject> cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({8.65f, 9.4f, -10});
    auto& camera = cam->AddComponent<Engine::Camera>();
    camera.SetOrthographicSize(1);
    camera.SetBackgroundColor(Engine::Color::Hex(0x000000ff));
    // Steps one frame so the latest bar state is drawn, then counts near-white pixels in a box
    // around the camera's centre. The corners go through min and max because screen y may run
    // opposite to world y.
    auto whitePixels = [&] {
        runner.Step();
        const Engine::Image frame = presentation.Renderer().ReadPixels();
        const Engine::Vec2 a = camera.WorldToScreenPoint({8.05f, 9.62f, 0});
        const Engine::Vec2 b = camera.WorldToScreenPoint({9.25f, 9.18f, 0});
        int count = 0;
        for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y) {
            for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x));
                 ++x) {
                const Engine::Rgba8 p = frame.At(x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200)
                    ++count;
            }
        }
        return count;
    };
    const Ref<GameObject> hull = view.Ship(Owner::theirs)->hullHealthBar;
    auto& bar = *hull->GetComponent<ShipHealthBar>();
    // A count of zero here means the background and the bar itself add no white pixels, so those
    // counted later come from the digits.
    EXPECT_EQ(whitePixels(), 0) << "no number before the first value";
    bar.activateText();
    bar.setValue(0.5f, 1, false);
    EXPECT_EQ(bar.Text(), "500");
    EXPECT_GT(whitePixels(), 60) << "the digits of 500";
}

TEST_F(BarTest, TheBatteryKeepsItsDrawnLookWhileItsItemIsReady) {
    auto& battery = Bar<EnergyBattery>(ViewAssets::Battery);
    const float before = FillOf(battery.barTransform);
    battery.setValue(0.2f, 1, true);
    EXPECT_FLOAT_EQ(FillOf(battery.barTransform), before);
    // The same 0.2 is pushed before and after this line, so the item state alone decides whether
    // the battery follows it.
    battery._lastItemState = ItemController::ItemState::LoadingCargo;
    battery.setValue(0.2f, 1, true);
    EXPECT_FLOAT_EQ(FillOf(battery.barTransform), 0.2f);
}

TEST_F(BarTest, TheIndicatorStackHasTenPlacesAndReusesTheLowestFreeOne) {
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    auto* tower = dynamic_cast<TowerComponent*>(view.ItemAt(Owner::ours, slot));
    ASSERT_NE(tower, nullptr);
    std::vector<Ref<GameObject>> made;
    // Fills every place, expecting the indices in rising order; the extra indicator below then
    // finds none free and gets -1.
    for (int i = 0; i < TowerComponent::kIndicatorPlaces; ++i) {
        made.push_back(engine.Instantiate(ViewAssets::TowerIndicator(WeaponType::Booster)));
        EXPECT_EQ(tower->AddIndicator(*made.back()), i);
    }
    const Engine::Vec3 bar = tower->_barInstance->GetTransform().Position();
    const Engine::Vec3 third = made[2]->GetTransform().Position();
    EXPECT_NEAR(third.x, bar.x - 0.94f, 1e-4);
    EXPECT_NEAR(third.y, bar.y + 0.04f + 0.9f, 1e-4);
    Ref<GameObject> extra = engine.Instantiate(ViewAssets::TowerIndicator(WeaponType::Booster));
    EXPECT_EQ(tower->AddIndicator(*extra), -1);
    EXPECT_EQ(extra->GetTransform().Parent(), nullptr);  // left alone
    // -1 is what AddIndicator returns when the stack is full, so handing it back must free
    // nothing.
    tower->RemoveIndicator(-1);
    // Place 3 is freed before place 1, yet the next indicator gets 1: places are not handed out in
    // the order they were freed.
    tower->RemoveIndicator(3);
    tower->RemoveIndicator(1);
    EXPECT_EQ(tower->AddIndicator(*extra), 1);
}

TEST_F(BarTest, ATimedOutIndicatorEmptiesAndGoes) {
    Ref<GameObject> o = engine.Instantiate(ViewAssets::TowerIndicator(WeaponType::FastFreeze));
    auto& indicator = *o->GetComponent<InGameIndicator>();
    indicator.SetFill(1);
    // Without a timeout the fill stays as set, however many frames pass.
    runner.RunFor(0.2);
    EXPECT_FLOAT_EQ(indicator.Fill(), 1);
    indicator.SetTimeout(1.0f);
    // At 0.95 s of the 1 s timeout the fill is already empty but the object still exists; it is
    // gone by 1.15 s.
    runner.RunFor(0.95);
    EXPECT_FLOAT_EQ(indicator.Fill(), 0);
    EXPECT_TRUE(o);
    runner.RunFor(0.2);
    // The test never resets o, so it reads false because the object was destroyed. The indicator
    // reference must not be used from here on.
    EXPECT_FALSE(o);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
