// The item view base: binding, the start angles, the turning step and its frames, and the
// animator calls guarded by what the animator really has.

#include <cmath>

#include "client/battle_view/BarFill.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/ItemComponent.h"
#include "client/battle_view/TowerComponent.h"
#include "shared/time/TimeModule.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

// Adds two helpers to the shared fixture: one reads the animation frame an item shows, the other
// freezes the views' clock. Placing items and stepping the battle come from ViewFixture.
class ItemViewTest : public ViewFixture {
protected:
    // The time source is static and outlives the test object, so a clock held by one test would
    // otherwise stay frozen for the tests that run after it.
    ~ItemViewTest() override { CxShared::TimeModule::ResetSource(); }
    // The shown frame is the normalized time of the state playing on animator layer 0. The tests
    // compare it with a frame worked out from the rotation, so it tells whether
    // updateRotationFrame really moved the picture.
    float ShownTime(ItemComponent& item) {
        return item.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    }
    // The wall clock of the views, held still at a millisecond value.
    void HoldClock(double ms) {
        // The lambda copies ms because it is called long after HoldClock has returned. The source
        // has to deliver ticks, hence the scaling from milliseconds.
        CxShared::TimeModule::SetSource(
            [ms] { return static_cast<std::int64_t>(ms * CxShared::TimeModule::TicksPerMillisecond); });
    }
};

TEST_F(ItemViewTest, AnEnemyCannonTurnsFromZeroTowardMinusNinetyAndStopsWithinADegree) {
    const int slot = Place(Owner::theirs, WeaponType::Cannon, 0);
    ItemComponent& cannon = *view.ItemAt(Owner::theirs, slot);
    EXPECT_FLOAT_EQ(cannon.rdegree, -90);
    EXPECT_FLOAT_EQ(cannon.currentRotation, 0);
    float expected = 0;
    // The loop repeats the turning rule beside the view: while more than one degree is missing, a
    // frame covers the missing angle divided by 1.2. From 0 that gives -75, -87.5 and about
    // -89.58; the rest is then under one degree and the angle stays there for the remaining
    // frames.
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        const float d = -90 - expected;
        if (std::fabs(d) > 1)
            expected += d / 1.2f;
        ASSERT_FLOAT_EQ(cannon.currentRotation, expected) << "frame " << frame;
    }
    EXPECT_LE(std::fabs(cannon.currentRotation + 90), 1);
    EXPECT_GT(std::fabs(cannon.currentRotation + 90), 0);  // it stops short, inside the dead band
    // With the final angle near -89.58 the expected frame is about 269.58 / 360, or 0.749.
    EXPECT_NEAR(ShownTime(cannon), (180 - cannon.currentRotation) / 360, 1e-4);
}

TEST_F(ItemViewTest, StartAnglesAndTheTowerFrameFormula) {
    const int ourTower = Place(Owner::ours, WeaponType::DefenceTower, 0);
    const int theirTower = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    const int ourWeapon = Place(Owner::ours, WeaponType::Cannon, 0);
    ItemComponent& ours = *view.ItemAt(Owner::ours, ourTower);
    EXPECT_FLOAT_EQ(ours.rdegree, 220);
    EXPECT_FLOAT_EQ(view.ItemAt(Owner::theirs, theirTower)->rdegree, 40);
    EXPECT_FLOAT_EQ(view.ItemAt(Owner::ours, ourWeapon)->rdegree, 90);
    // The angle is set directly so that the frame formula is checked without any turning steps.
    // 180 - 220 is -40, which one full turn brings to 320, hence 320 / 360.
    ours.currentRotation = 220;
    ours.updateRotationFrame();
    EXPECT_NEAR(ShownTime(ours), 320.0f / 360.0f, 1e-5);
}

TEST_F(ItemViewTest, TowersTurnTowardTheirTargetThroughTheMuzzle) {
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    ItemComponent& tower = *view.ItemAt(Owner::ours, slot);
    runner.RunFor(2.0);
    EXPECT_NEAR(tower.currentRotation, 220, 10);  // within the dead band of its start angle
    // Aiming sets a new wanted angle and the turn itself happens over the following frames. The
    // tower may stop anywhere inside its dead band, so the tolerance below is the tower's own
    // FrameDiffDegree.
    tower.aimAtTarget(300);
    runner.RunFor(2.0);
    EXPECT_NEAR(tower.currentRotation, 300, static_cast<float>(tower.FrameDiffDegree));
}

TEST_F(ItemViewTest, AnimatorCallsNeedTheParameterOrState) {
    const int slot = Place(Owner::ours, WeaponType::Cannon, 0);
    ItemComponent& weapon = *view.ItemAt(Owner::ours, slot);
    // The parameter has to exist for the two gunState checks to mean anything, as the guarded
    // calls skip an animator that lacks it.
    ASSERT_TRUE(weapon.AnimatorHas(ItemComponent::GunStateHash));
    // The qualified name calls the base class version directly, even if the weapon's own class
    // overrides it.
    weapon.ItemComponent::aimAtTarget(15);
    EXPECT_EQ(weapon.animator->GetInteger("gunState"), 1);
    weapon.getDecharged();
    EXPECT_EQ(weapon.animator->GetInteger("gunState"), 0);

    // An animator without "gunState": only the angle changes.
    Ref<GameObject> bare = engine.CreateObject("Bare");
    auto& item = bare->AddComponent<ItemComponent>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    // One layer with the single state "Idle" and no parameter added, so both lookups below must
    // fail and the calls must leave the state alone.
    controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "", {}});
    item.animator = Ref<Engine::Animator>(&bare->AddComponent<Engine::Animator>());
    item.animator->SetController(controller);
    // This item is built by hand and not through Place, so the test attaches the animator and runs
    // Initialize itself.
    item.Initialize();
    EXPECT_FALSE(item.AnimatorHas(ItemComponent::GunStateHash));
    EXPECT_FALSE(item.AnimatorHas(ItemComponent::WeaponHash));
    item.aimAtTarget(42);
    item.getDecharged();
    item.updateRotationFrame();
    EXPECT_FLOAT_EQ(item.rdegree, 42);
    EXPECT_EQ(item.animator->GetInteger("gunState"), 0);
    EXPECT_EQ(item.animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(ItemViewTest, TheActiveFrameOfAFastFreezeHoldsForThreeHundredMilliseconds) {
    const int slot = Place(Owner::ours, WeaponType::FastFreeze, 0);
    ItemComponent& freeze = *view.ItemAt(Owner::ours, slot);
    ASSERT_EQ(freeze.weaponType, WeaponType::FastFreeze);
    // The clock must be held before firing, because fireEffect records the current time as
    // fireTime and the hold is measured from it. The limit is inclusive: at 300 ms the frame
    // stays, at 301 ms the rotation decides again.
    HoldClock(1.0e12);
    freeze.fireEffect();
    EXPECT_DOUBLE_EQ(freeze.fireTime, 1.0e12);
    freeze.currentRotation = 90;
    HoldClock(1.0e12 + 300);
    const float held = ShownTime(freeze);
    freeze.updateRotationFrame();
    EXPECT_FLOAT_EQ(ShownTime(freeze), held);  // still the active frame
    HoldClock(1.0e12 + 301);
    freeze.updateRotationFrame();
    EXPECT_NEAR(ShownTime(freeze), 0.25f, 1e-5);  // (180 - 90) / 360

    // Other kinds have no active frame.
    const int cannon = Place(Owner::ours, WeaponType::Cannon, 1);
    view.shootEffect(Owner::ours, cannon);
    EXPECT_DOUBLE_EQ(view.ItemAt(Owner::ours, cannon)->fireTime, 0);
}

TEST_F(ItemViewTest, HealthGoesToTheBarWithTheHealthOfTheItemsLevel) {
    const int slot = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    ItemComponent& tower = *view.ItemAt(Owner::theirs, slot);
    GenericBar* bar = tower.Bar();
    ASSERT_NE(bar, nullptr);
    // The cast checks the real type behind the GenericBar pointer: a tower gets a TowerBar.
    EXPECT_NE(dynamic_cast<TowerBar*>(bar), nullptr);
    EXPECT_EQ(bar->owner, Owner::theirs);
    view.updateHealth(Owner::theirs, slot, 0.4f, false);
    EXPECT_FLOAT_EQ(bar->barValue, 0.4f);
    // The bar keeps the 0.4 share and the full health of the item's level apart, so the share
    // arrives unscaled in barValue.
    EXPECT_FLOAT_EQ(bar->barMultiplier, tower.wConfig.getHealth(tower.levelNum, 1.1f));
    EXPECT_EQ(bar->Text(), BarLevelText(ship(Owner::theirs).item(slot).level));
}

TEST_F(ItemViewTest, AViewNeverReadsAnItemThatReplacedItsOwn) {
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    ItemComponent& tower = *view.ItemAt(Owner::ours, slot);
    ASSERT_EQ(tower.LiveItem(), &ship(Owner::ours).item(slot));
    // The slot is filled again at once, so testing it for null would not reveal the change.
    // LiveItem has to notice that this is a different object from the one the view was bound to.
    ship(Owner::ours).items[static_cast<std::size_t>(slot)] = std::make_unique<ItemController>();
    EXPECT_EQ(tower.LiveItem(), nullptr);
    Step(3);  // its per-frame steps find no item and do nothing
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing

namespace Korvane::CxClient::Testing {
namespace {

// Builds a bare card by hand with just the parts CampComponent works on, so the recharge cover and
// selection are tested without the hand card's template.
class CardViewTest : public ::testing::Test {
protected:
    CardViewTest() {
        card = engine.CreateObject("Card");
        Engine::Ref<GameObject> icon = engine.CreateObject("Icon", card.Get());
        Engine::Ref<GameObject> cover = engine.CreateObject("Cover", card.Get());
        cover->AddComponent<BarFill>().SetFill(0);
        auto& tweens = card->AddComponent<Engine::TweenSet>();
        // Only the growing tween is registered, to scale 1.2 in 0.2 s; the deselection test still
        // expects the card to return to scale 1.
        tweens.Add({"Select",
                    [](Engine::TweenManager& m, GameObject& o) {
                        return m.Scale(o.GetTransform(), {1.2f, 1.2f, 1}, 0.2f);
                    },
                    false});
        view = &card->AddComponent<CampComponent>();
        view->CampIcon = Ref<Engine::SpriteRenderer>(&icon->AddComponent<Engine::SpriteRenderer>());
        view->RechargingImage = cover;
        view->SelectionHighlightBG = engine.CreateObject("BG", card.Get());
        view->SelectionHighlightFG = engine.CreateObject("FG", card.Get());
        // The references are set before this first step, so the component already has them when
        // its first frame runs.
        runner.Step();
    }
    float Cover() const { return view->RechargingImage->GetComponent<BarFill>()->Fill(); }
    // An icon without a material counts as not grey, and the null check must come first to keep
    // Kind() from being called on nothing.
    bool Grey() const {
        return view->CampIcon->GetMaterial() &&
               view->CampIcon->GetMaterial()->Kind() == Engine::MaterialKind::GreyScale;
    }

    // Declaration order matters: engine refers into runner and presentation is built on engine,
    // and destruction runs the other way round.
    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(64, 64)};
    Ref<GameObject> card;
    CampComponent* view = nullptr;
};

TEST_F(CardViewTest, TheRechargeCoverShrinksTowardTheNextManaPoint) {
    view->SetMana(3, 5);
    EXPECT_TRUE(view->RechargingImage->ActiveSelf());
    EXPECT_TRUE(Grey());
    EXPECT_FLOAT_EQ(Cover(), 0.4f);  // jumps to 1 - 3/5
    runner.RunFor(0.5);
    EXPECT_LT(Cover(), 0.4f);
    EXPECT_GT(Cover(), 0.2f);
    // Together with the half second before, 1.1 s have passed, just beyond the one second the
    // cover needs from 0.4 to 0.2.
    runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(Cover(), 0.2f);  // 1 - 4/5 after 1 s
    view->SetMana(4, 5);             // the cover is above 1 - 4/5 already: no jump
    EXPECT_FLOAT_EQ(Cover(), 0.2f);
    // No time passes after the previous call, so the cover must drop from 0.2 to 0 within SetMana
    // itself.
    view->SetMana(5, 5);
    EXPECT_FALSE(view->RechargingImage->ActiveSelf());
    EXPECT_FLOAT_EQ(Cover(), 0);
    EXPECT_FALSE(Grey());
    runner.RunFor(1.0);
    EXPECT_FLOAT_EQ(Cover(), 0);  // the running tween was stopped
}

TEST_F(CardViewTest, SelectionGrowsTheCardAndDeselectionUndoesOnlyWhatWasGrown) {
    view->PlayDeselectEffectIfNeeded();  // at scale 1: only the highlights
    EXPECT_FALSE(view->SelectionHighlightBG->ActiveSelf());
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1);
    view->PlaySelectEffect();
    EXPECT_TRUE(view->SelectionHighlightBG->ActiveSelf());
    EXPECT_TRUE(view->SelectionHighlightFG->ActiveSelf());
    // Slightly longer than the 0.2 s tween, so the scale has reached its end value exactly.
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1.2f);
    view->PlayDeselectEffectIfNeeded();
    // The highlights go out in the call itself, while the scale needs further frames to shrink
    // back.
    EXPECT_FALSE(view->SelectionHighlightFG->ActiveSelf());
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
