// The unit view on its own: following the reported position, the direction states and the
// recovery boost.

#include <cmath>

#include "battle/units/UnitKinds.h"
#include "client/battle_view/UnitComponent.h"
#include "client/battle_view/UnitKindsView.h"
#include "client/battle_view/effects/Bullet.h"
#include "shared/time/TimeModule.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

// Tests the unit view at two levels. The first fixture builds one unit by hand with a bare
// animator and moves it directly, so steps, directions and snapping can be worked out in numbers.
// The second adds units of particular kinds to a full battle view and reaches them by their id, as
// the simulation's reports do. In both, a move or report sets a target or an animation, and the
// frames run afterwards carry it out.
class UnitViewTest : public ::testing::Test {
protected:
    UnitViewTest() {
        // A fixed frame length makes the distance covered in one step predictable.
        runner.SetFrameSeconds(1.0 / 60.0);
        Ref<GameObject> o = engine.CreateObject("Unit");
        auto controller = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorLayer layer{"Base", 1, {}, "", {}};
        // The states have no clips. Their names are what the view selects and what State() reads
        // back.
        for (const char* s : {"Idle", "Up", "Down", "Left", "Right"})
            layer.states.push_back({s, nullptr, 1});
        controller->layers.push_back(layer);
        auto& animator = o->AddComponent<Engine::Animator>();
        animator.SetController(controller);
        // The raw pointer stays usable after `o` goes out of scope, as the scene keeps the object.
        // It must not be used once the unit has been removed.
        unit = &o->AddComponent<UnitComponent>();
        unit->animator = Ref<Engine::Animator>(&animator);
        CxShared::Pirate p(4, Owner::ours, Point{0, 0}, CxShared::PirateType::Sawman, 1, 0);
        unit->setUnitController(p);
        unit->setSpeed(1);
        runner.Step();  // started: direction None
    }
    std::string State() const { return unit->animator->GetCurrentAnimatorStateInfo(0).name; }

    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    UnitComponent* unit = nullptr;
};

TEST_F(UnitViewTest, AUnitBehindItsTargetClosesFourPercentOfTheGapBesidesItsSpeed) {
    unit->setPosition(Point{10, 0});
    runner.Step();
    const float dt = engine.Time().DeltaTime();
    // In numbers: speed 1 times 0.5 times 1/60 s is about 0.0083, and 10/25 of the gap is 0.4,
    // together about 0.408.
    const float expected = 1 * 0.5f * dt + 10.0f / 25.0f;
    EXPECT_NEAR(unit->GetTransform().Position().x, expected, 1e-5);
    EXPECT_NEAR(expected, 0.408f, 1e-3);
}

TEST_F(UnitViewTest, DirectionStatesStartOnlyOnAChangeAndTiesAreHorizontal) {
    unit->setPosition(Point{1, 1});
    // Both distances are 1 here, and the tie goes to the horizontal direction.
    EXPECT_EQ(unit->direction, UnitComponent::Direction::Right);
    EXPECT_EQ(State(), "Right");
    runner.Step(10);
    const float played = unit->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_GT(played, 0);
    // No frame runs from here on, so the unit stays at this point and the offsets below give the
    // direction exactly.
    const Engine::Vec3 at = unit->GetTransform().Position();
    unit->setPosition(Point{at.x + 2, at.y + 0.5f});
    EXPECT_FLOAT_EQ(unit->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, played);  // not restarted
    unit->setPosition(Point{at.x, at.y - 3});
    EXPECT_EQ(unit->direction, UnitComponent::Direction::Down);
    unit->setPosition(Point{at.x - 1, at.y});
    EXPECT_EQ(unit->direction, UnitComponent::Direction::Left);
    // While an active animation runs, the whole move is dropped, target included: target.x keeps
    // the value from the move before.
    unit->setActiveAnimation(1);
    unit->setPosition(Point{at.x, at.y + 5});  // busy: ignored
    EXPECT_EQ(unit->direction, UnitComponent::Direction::Left);
    EXPECT_FLOAT_EQ(unit->target.x, at.x - 1);
}

TEST_F(UnitViewTest, DepthFollowsYAndTheUnitSnapsOntoItsTarget) {
    // The target is 0.005 away and a frame's step is about 0.0083, so the unit must land on it and
    // not run past. Its z is then its y.
    unit->setPosition(Point{0.003f, 0.004f});  // within one frame's step
    runner.Step();
    const Engine::Vec3 p = unit->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 0.003f);
    EXPECT_FLOAT_EQ(p.y, 0.004f);
    EXPECT_FLOAT_EQ(p.z, 0.004f);
}

TEST_F(UnitViewTest, DestructionHidesTheUnitAndRemovesItHalfASecondLater) {
    // The Ref turns false when the engine removes the object, which the raw `unit` pointer could
    // not show.
    Ref<GameObject> object(&unit->GetGameObject());
    unit->getDestroyed(true);
    unit->getDestroyed(true);  // once only
    EXPECT_TRUE(unit->Destroyed());
    // Still there at 0.4 s and gone by 0.6 s, although the view counts as destroyed from the first
    // call.
    runner.RunFor(0.4);
    EXPECT_TRUE(object);
    runner.RunFor(0.2);
    EXPECT_FALSE(object);
}

TEST_F(UnitViewTest, TheBarWidthGrowsWithTheConfiguredHealthUpToNine) {
    EXPECT_FLOAT_EQ(UnitComponent::BarWidthFactor(1), 0.3f);
    EXPECT_FLOAT_EQ(UnitComponent::BarWidthFactor(9), 1.5f);
    // Above 9 the factor no longer grows: 40 gives the same 1.5 as 9.
    EXPECT_FLOAT_EQ(UnitComponent::BarWidthFactor(40), 1.5f);
    EXPECT_EQ(UnitComponent::BarTemplate(Owner::theirs),
              "Assets/Prefabs/HUD/Prefab_BattleHUD_Bar_Units_Enemy.prefab");
    EXPECT_EQ(UnitComponent::BarTemplate(Owner::ours),
              "Assets/Prefabs/HUD/Prefab_BattleHUD_Bar_Units_Player.prefab");
}

}  // namespace
}  // namespace Korvane::CxClient::Testing

namespace Korvane::CxClient::Testing {
namespace {

// Spawn enters a unit in the ship's record and in the view under one id, so the tests can change
// either side and see the other respond. lastId holds the id of the latest unit and is overwritten
// by each Spawn.
class UnitKindViewTest : public ViewFixture {
protected:
    UnitComponent& Spawn(Owner o, CxShared::PirateType type, Point at) {
        Ship& s = ship(o);
        const int id = s.piratesCount++;
        auto unit = CreatePirate(id, o, at, type, 1);
        unit->position = at;
        // Taken before the pointer is moved into the ship, as `unit` is empty afterwards.
        CxShared::Pirate& p = *unit;
        s.pirates[id] = std::move(unit);
        view.addPirate(o, id, p, 1);
        lastId = id;
        return *view.UnitAt(o, id);
    }
    int lastId = -1;
};

TEST_F(UnitKindViewTest, ARiderInNitroTurnsOnceAndAlwaysTakesItsTarget) {
    auto& rider = dynamic_cast<RiderComponent&>(Spawn(Owner::ours, CxShared::PirateType::Rider, Point{1, 1}));
    view.setPirateActiveAnimation(Owner::ours, lastId, 1);
    // A plain unit would ignore a move during an active animation. The rider takes each target and
    // turns to its nitro direction at the first move.
    view.movePirate(Owner::ours, lastId, Point{3, 1});
    EXPECT_EQ(rider.direction, UnitComponent::Direction::NitroRight);
    EXPECT_FLOAT_EQ(rider.target.x, 3);
    view.movePirate(Owner::ours, lastId, Point{4, 1});
    EXPECT_EQ(rider.direction, UnitComponent::Direction::NitroRight);
    EXPECT_FLOAT_EQ(rider.target.x, 4);
    view.setPirateActiveAnimation(Owner::ours, lastId, 2);  // other codes change no state
    // The new target lies mostly upwards, yet the direction stays NitroRight while target.y
    // becomes 5.
    view.movePirate(Owner::ours, lastId, Point{1, 5});
    EXPECT_EQ(rider.direction, UnitComponent::Direction::NitroRight);
    EXPECT_FLOAT_EQ(rider.target.y, 5);
}

TEST_F(UnitKindViewTest, AnAmpulanceRemovedWithoutExplosionStillExplodes) {
    UnitComponent& ampulance = Spawn(Owner::theirs, CxShared::PirateType::Ampulance, Point{2, 2});
    ASSERT_NE(dynamic_cast<AmpulanceComponent*>(&ampulance), nullptr);
    Ref<GameObject> object(&ampulance.GetGameObject());
    const std::size_t before = engine.Scenes().ActiveScene()->RootObjects().size();
    // The last argument asks for no explosion; the ampulance makes one all the same, 0.21 s later.
    view.removePirate(Owner::theirs, lastId, false);
    runner.RunFor(0.25);
    EXPECT_EQ(engine.Scenes().ActiveScene()->RootObjects().size(), before + 1);  // the explosion
    runner.RunFor(1.2);  // 1.45 s: the view waits 0.21 s, then 1.5 s
    EXPECT_TRUE(object);
    // 1.85 s in all, past the 0.21 + 1.5 = 1.71 s after which the view is removed.
    runner.RunFor(0.4);
    EXPECT_FALSE(object);
}

TEST_F(UnitKindViewTest, ADyingGiantFadesFromHalfASecondToTwoAndAHalf) {
    UnitComponent& giant = Spawn(Owner::ours, CxShared::PirateType::Giant, Point{2, 2});
    double now = 1.0e12;
    // `now` is captured by reference, so adding to it moves the clock. The factor turns
    // milliseconds into ticks.
    CxShared::TimeModule::SetSource([&now] { return static_cast<std::int64_t>(now * 10000); });
    view.setPirateActiveAnimation(Owner::ours, lastId, 1);
    Step();
    EXPECT_EQ(giant.direction, UnitComponent::Direction::Explode);
    EXPECT_FALSE(giant.healthBarObject->ActiveSelf());
    auto* sprite = giant.GetGameObject().GetComponent<Engine::SpriteRenderer>();
    now += 500;
    Step();
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1);
    // 1500 ms after the start, 1000 of the fade's 2000 ms have passed, so the alpha is 0.5. At
    // 2500 ms it is 0.
    now += 1000;
    Step();
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.5f);
    now += 1000;
    Step();
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0);
    // The source refers to the local `now`, so it has to be replaced before the test returns.
    CxShared::TimeModule::ResetSource();
}

// The shooting kinds: each shot is a projectile made when the simulation reports the unit firing,
// aimed at the target (the flies' within their jitter); the giant fires two, the fly girl hers
// half a second after she turns.
TEST_F(UnitKindViewTest, TheShootingKindsLaunchTheirShotsAtTheTarget) {
    struct Case {
        CxShared::PirateType type;
        std::size_t shots;
        double delay;  // s from the report to the shots
        // How far the aimed point may lie from the target on each axis, before the bullet's own
        // randomness is added.
        float jitter;
    };
    for (const Case c :
         {Case{CxShared::PirateType::Fly, 1, 0, 0.2f}, Case{CxShared::PirateType::Dragonfly, 1, 0, 0.2f},
          Case{CxShared::PirateType::Giant, 2, 0, 0}, Case{CxShared::PirateType::FlyGirl, 1, 0.5, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Spawn(Owner::ours, c.type, Point{2, 2});
        auto shots = [&] {
            std::vector<Bullet*> found;
            for (Bullet* b : engine.FindObjectsOfType<Bullet>())
                if (b->bulletType == WeaponType::DefenceTower)  // the units' shots are typed so
                    found.push_back(b);
            return found;
        };
        // Counting first lets each case check just the shots it adds.
        const std::size_t before = shots().size();
        view.pirateFires(Owner::ours, lastId, Point{6, 8});
        if (c.delay > 0) {
            // The fly girl is still turning, so her report alone must not make a shot.
            EXPECT_EQ(shots().size(), before);
            runner.RunFor(c.delay + 0.05);
        }
        const std::vector<Bullet*> now = shots();
        ASSERT_EQ(now.size(), before + c.shots);
        for (std::size_t i = before; i < now.size(); ++i) {
            // The tolerance adds the unit's jitter, the bullet's own TargetRandomness and a little
            // for rounding. For the giant the first part is 0.
            EXPECT_NEAR(now[i]->target.x, 6, c.jitter + now[i]->TargetRandomness.x + 1e-4f);
            EXPECT_NEAR(now[i]->target.y, 8, c.jitter + now[i]->TargetRandomness.y + 1e-4f);
            EXPECT_FALSE(now[i]->explosionSoundEnabled);
        }
        // The shots are removed and a frame is run, so that the next kind starts without bullets
        // from this one.
        for (Bullet* b : now)
            engine.Destroy(&b->GetGameObject());
        runner.Step();
    }
}

TEST_F(UnitKindViewTest, ARoboDrillShowsItsShieldUntilTheUnitLosesIt) {
    auto& drill =
        dynamic_cast<RoboDrillComponent&>(Spawn(Owner::theirs, CxShared::PirateType::RoboDrill, Point{3, 6}));
    Step();
    ASSERT_TRUE(drill.Shield);
    EXPECT_TRUE(drill.Shield->ActiveInHierarchy());
    auto& record = dynamic_cast<RoboDrill&>(*ship(Owner::theirs).pirates[lastId]);
    // The flag is cleared in the record before the view is told, because the shield has to go by
    // what the record says.
    record.HasShield = false;
    view.setPirateActiveAnimation(Owner::theirs, lastId, 2);
    Step();
    EXPECT_FALSE(drill.Shield->ActiveSelf());
    // With the code back at 0 the unit is no longer busy.
    EXPECT_EQ(drill.activeAnimation, 0) << "the loss is played once";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
