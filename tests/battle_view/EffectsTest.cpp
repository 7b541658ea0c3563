// Projectiles and effects: the shot's hit rule and removal, the lobbed rocket on the battle clock,
// the rain rocket's hang and steering, the laser flip-book, the self-removing effect and the camera
// shake; and the projectiles the item views launch.

#include <cmath>

#include "battle/BattleState.h"
#include "battle/EventHandler.h"
#include "client/battle_view/BattleScenePresentation.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/ViewAssets.h"
#include "client/battle_view/WeaponComponent.h"
#include "client/battle_view/effects/AutoDestructByTime.h"
#include "client/battle_view/effects/Bullet.h"
#include "client/battle_view/effects/CameraShake.h"
#include "client/battle_view/effects/LaserEffect.h"
#include "client/battle_view/effects/RainRocketBullet.h"
#include "client/battle_view/effects/RocketComponent.h"
#include "shared/time/TimeModule.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vec2;
using Engine::Vec3;

// Runs projectile and effect components in a headless engine and checks their state after chosen
// amounts of time. Runner steps advance frame time, while the lobbed rocket's waits follow a
// battle timestamp and the rain rocket's hang follows a replaceable time source, both moved by
// hand. Hit effects are counted through templates that record the objects built from them. A test
// aims a shot with setSourceAndTarget, finishes its wiring before the first step, then steps. The
// second fixture fires placed weapons through the board view and inspects the projectiles it finds
// in the engine.
constexpr const char* kBoom = "Assets/Prefabs/Test/Boom.prefab";
constexpr const char* kBoom2 = "Assets/Prefabs/Test/Boom2.prefab";

// A bare engine with a presentation, the test hit effects and a battle state for the battle clock.
class EffectsTest : public ::testing::Test {
protected:
    // Both templates record into the same list, so its size is the number of hit effects made
    // since the last clear. The callbacks capture this and need booms, which exists by the time
    // the constructor body runs.
    EffectsTest() {
        engine.Templates().Register(kBoom, [this](GameObject& o) { booms.emplace_back(&o); });
        engine.Templates().Register(kBoom2, [this](GameObject& o) { booms.emplace_back(&o); });
    }
    // The time source is static state that the rain rocket test replaces. Resetting it here, not
    // at the end of that test, also covers a test that an ASSERT ends early.
    ~EffectsTest() override { CxShared::TimeModule::ResetSource(); }

    // Builds a shot of the wanted type at a position. Without a body the shot cannot be moved by
    // velocity, which the lifetime and rain rocket tests rely on. The engine owns the object, so
    // the returned reference is good only until that object is destroyed.
    template <class T = Bullet>
    T& Make(Vec3 at, bool withBody = true) {
        Ref<GameObject> o = engine.CreateObject("Shot");
        o->GetTransform().SetPosition(at);
        T& b = o->AddComponent<T>();
        if (withBody)
            b.bulletRegidbody = Ref<ProjectileBody>(&o->AddComponent<ProjectileBody>());
        b.explosionEffect = kBoom;
        return b;
    }
    // Only adds a source with a clip to the shot's own object; the caller still has to assign it
    // to explosionSound.
    Ref<Engine::AudioSource> Sound(Bullet& b) {
        auto& source = b.GetGameObject().AddComponent<Engine::AudioSource>();
        source.SetClip(Engine::Synth::Explosion());
        return Ref<Engine::AudioSource>(&source);
    }
    // Returns a reference, so a test moves the battle clock by assigning to it. Stepping the
    // runner leaves it where it is, which lets a test hold the rocket in a state while frames go
    // by.
    double& BattleClock() { return state.events.globalCurrentTimestamp; }
    void Step(int frames = 1) { runner.Step(frames); }

    // Declaration order matters from here on: engine refers into runner, presentation takes
    // engine, state takes param and scope takes state. Destruction runs in reverse, so nothing
    // outlives what it was built on.
    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(320, 180)};
    GameParam param;
    BattleState state{param};
    BattleScope scope{state};
    std::vector<Ref<GameObject>> booms;
};

// A hit is visible in two ways that must agree: the shot is no longer active and exactly one
// effect was made.
TEST_F(EffectsTest, AShotHitsOnItsFirstFrameWhenShortOrWithinTheHitDistance) {
    struct Case {
        Vec2 target;
        float collider;
        bool hitsAtOnce;
    };
    // 0.5 and 0.69 units are shorter than 0.7: they hit whatever the hit distance; 0.9 hits only
    // when the hit distance reaches it; 3 units do not hit at once.
    const Case cases[] = {{{0.5f, 0}, 0.1f, true},
                          {{0, 0.69f}, 0.1f, true},
                          {{0.9f, 0}, 0.5f, false},
                          {{0.9f, 0}, 1.0f, true},
                          {{3, 0}, 0.5f, false}};
    for (const Case& c : cases) {
        Bullet& b = Make({0, 0, 0});
        b.ExplosionCollider = c.collider;
        b.setSourceAndTarget({0, 0}, c.target);
        // Effects of the previous case must not count for this one.
        booms.clear();
        Step();
        EXPECT_EQ(!b.active, c.hitsAtOnce) << c.target.x << "," << c.target.y;
        EXPECT_EQ(booms.size(), c.hitsAtOnce ? 1u : 0u);
        // Two of the cases leave a shot still flying; removed here, it cannot hit during a later
        // case's step and add an effect there.
        engine.DestroyImmediate(&b.GetGameObject());
    }
}

// Follows one flight from aiming to the aftermath. At speed 10 the 3 units take about 0.3 s, well
// inside the 1 s limit of the wait.
TEST_F(EffectsTest, AShotFliesAlongItsFacingAndExplodesAtTheTarget) {
    Bullet& b = Make({0, 0, 0});
    b.speed = 10;
    b.setSourceAndTarget({0, 0}, {0, 3});
    // The turn is made by setSourceAndTarget itself, before a frame has run; 90 degrees is
    // straight up, as the target lies on the positive y axis.
    EXPECT_NEAR(b.GetTransform().Rotation(), 90, 1e-4);  // facing the target
    auto sound = Sound(b);
    b.explosionSound = sound;
    Ref<Engine::ParticleSystem> trail(&b.GetGameObject().AddComponent<Engine::ParticleSystem>());
    trail->Play();
    b.particleSystems.push_back(trail);
    Step();
    EXPECT_TRUE(b.active);
    ASSERT_TRUE(runner.RunUntil([&] { return !b.active; }, 1.0));
    const Vec3 p = b.GetTransform().Position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 3, 0.5f + 1e-4f);  // within the hit distance
    // Velocity is cleared at the hit, otherwise the hidden shot would drift on and carry its sound
    // with it.
    EXPECT_EQ(b.bulletRegidbody->velocity, Vec2{});
    // A hit shot is hidden by a zero scale instead of being destroyed at once, so its sound source
    // still exists and can play.
    EXPECT_EQ(b.GetTransform().LocalScale(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(trail->IsPlaying());
    EXPECT_TRUE(sound->IsPlaying());
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_NEAR(booms[0]->GetTransform().Position().y, p.y, 1e-4);
    // The effect stands upright although the shot itself is turned by 90 degrees.
    EXPECT_FLOAT_EQ(booms[0]->GetTransform().Rotation(), 0);
    Step(20);
    EXPECT_EQ(booms.size(), 1u);  // one hit only
}

// The target is 5 units away and the shot stands still, so only the lifetime can end it: at 1.45 s
// it is there, at 1.55 s it is gone.
TEST_F(EffectsTest, AShotThatNeverArrivesIsGoneAfterItsLifetime) {
    Bullet& b = Make({0, 0, 0}, false);  // no body: it never moves
    b.DestroyTime = 1.5f;
    b.setSourceAndTarget({0, 0}, {5, 0});
    // The Ref turns false once the object is destroyed, while the plain reference b must not be
    // touched after that.
    Ref<GameObject> object(&b.GetGameObject());
    runner.RunFor(1.45);
    EXPECT_TRUE(object);
    EXPECT_TRUE(b.active);
    runner.RunFor(0.1);
    EXPECT_FALSE(object);
    // Running out of lifetime is not a hit, so no effect appears.
    EXPECT_TRUE(booms.empty());
}

// The target is 0.2 units away, so each case hits on its first frame. The first row shows that the
// duplicate flag wins: it drops the effect and also the sound, although the sound was wished for.
// The other two rows show that the sound wish leaves the effect alone.
TEST_F(EffectsTest, TheDuplicateHitFlagAndTheSoundWishSilenceTheHit) {
    struct Case {
        bool disableDuplicate, soundWish;
        std::size_t effects;
        bool sound;
    };
    const Case cases[] = {{true, true, 0, false}, {false, false, 1, false}, {false, true, 1, true}};
    for (const Case& c : cases) {
        Bullet& b = Make({0, 0, 0});
        b.DisableDuplicateHitParticle = c.disableDuplicate;
        b.explosionSoundEnabled = c.soundWish;
        auto sound = Sound(b);
        b.explosionSound = sound;
        b.setSourceAndTarget({0, 0}, {0.2f, 0});
        booms.clear();
        Step();
        EXPECT_FALSE(b.active);
        EXPECT_EQ(b.GetTransform().LocalScale(), (Vec3{0, 0, 0}));  // hidden in every case
        EXPECT_EQ(booms.size(), c.effects);
        EXPECT_EQ(sound->IsPlaying(), c.sound);
        engine.DestroyImmediate(&b.GetGameObject());
    }
}

// The jitter is a half range on each axis around the given target: 4 with 0.5 gives 3.5 to 4.5,
// and 2 with 0.25 gives 1.75 to 2.25. Aiming the same shot 400 times also shows that the offsets
// do not add up, since the bounds would soon be broken.
TEST_F(EffectsTest, TheAimJitterStaysWithinItsHalfRangesAndTurnsTheShot) {
    Bullet& b = Make({1, 1, 0});
    b.TargetRandomness = {0.5f, 0.25f};
    // The minima start above and the maxima below what can occur, so the first draw replaces them.
    float minX = 10, maxX = -10, minY = 10, maxY = -10;
    for (int i = 0; i < 400; ++i) {
        b.setSourceAndTarget({1, 1}, {4, 2});
        minX = std::min(minX, b.target.x), maxX = std::max(maxX, b.target.x);
        minY = std::min(minY, b.target.y), maxY = std::max(maxY, b.target.y);
        // The expected angle uses the jittered target, not the one passed in. For an unshifted
        // target it would be atan2(1, 3), about 18.4 degrees.
        const float facing = std::atan2(b.target.y - 1, b.target.x - 1) * 180.0f / 3.14159265f;
        ASSERT_NEAR(b.GetTransform().Rotation(), facing, 1e-3);
    }
    EXPECT_GE(minX, 3.5f);
    EXPECT_LE(maxX, 4.5f);
    EXPECT_GE(minY, 1.75f);
    EXPECT_LE(maxY, 2.25f);
    // The full widths are 1.0 and 0.5; half of each is asked for, which 400 draws should easily
    // exceed.
    EXPECT_GT(maxX - minX, 0.5f);  // it really varies
    EXPECT_GT(maxY - minY, 0.25f);
    EXPECT_EQ(b.source, (Vec2{1, 1}));
}

// Walks through the whole state sequence. Leaving Spawning and WaitingUp depends on the battle
// clock, whereas the climb, the drop and the final removal run on frame time, since the clock is
// not touched while they happen.
TEST_F(EffectsTest, ARocketClimbsWaitsOnTheBattleClockAndDropsOnItsTarget) {
    // Set before the rocket is made and aimed, because its spawn time is read from this clock.
    BattleClock() = 1000;
    RocketComponent& r = Make<RocketComponent>({2, 0, 0});
    r.explosionEffect2 = kBoom2;
    r._allyReturnDelay = 3000;
    r._enemyReturnDelay = 500;
    auto down = std::make_shared<Engine::Sprite>();
    r._rocketDownSprite = down;
    auto& sprite = r.GetGameObject().AddComponent<Engine::SpriteRenderer>();
    r.setSourceAndTarget({2, 0}, {5, 1});
    EXPECT_EQ(r.state, RocketComponent::State::Spawning);
    EXPECT_EQ(r.spawnTime, 1000);
    Step();
    // The delay is chosen by owner. None was set here, so a rocket counts as ours by default and
    // takes the ally delay.
    EXPECT_EQ(r._returnDelay, 3000);  // our rocket
    EXPECT_FLOAT_EQ(r.GetTransform().Rotation(), 0);
    runner.RunFor(1.0);
    EXPECT_EQ(r.state, RocketComponent::State::Spawning);  // the battle clock stands still
    // 201 past the spawn time is enough to leave Spawning.
    BattleClock() = 1201;
    Step();
    EXPECT_EQ(r.state, RocketComponent::State::GoingUp);
    ASSERT_TRUE(runner.RunUntil([&] { return r.state == RocketComponent::State::WaitingUp; }, 2.0));
    // The rocket waits at height 12 directly above its target's x, having left its own x of 2, so
    // that the drop is vertical.
    EXPECT_EQ(r.GetTransform().Position(), (Vec3{5, 12, 0}));
    // The return delay counts from the spawn, not from the end of the climb: 1000 + 3000 = 4000.
    // The comparison is strict, so the rocket still waits at 4000 and falls at 4001.
    BattleClock() = 4000;
    Step();
    EXPECT_EQ(r.state, RocketComponent::State::WaitingUp);
    BattleClock() = 4001;
    Step();
    EXPECT_EQ(r.state, RocketComponent::State::ComingDown);
    // The picture is swapped as the drop begins, through the renderer found on the rocket's
    // object.
    EXPECT_EQ(sprite.GetSprite(), down);
    EXPECT_TRUE(booms.empty());
    ASSERT_TRUE(runner.RunUntil([&] { return r.state == RocketComponent::State::Done; }, 2.0));
    // The drop ends once the rocket is at or below the target's height of 1; a frame may carry it
    // a little past.
    EXPECT_LE(r.GetTransform().Position().y, 1.0f);
    ASSERT_EQ(booms.size(), 2u);  // both hit effects
    Ref<GameObject> rocket(&r.GetGameObject());
    // Rocket and hit effects stay for about 2 s after the hit: still there at 1.9 s, gone at 2.1
    // s.
    runner.RunFor(1.9);
    EXPECT_TRUE(rocket);
    EXPECT_TRUE(booms[0]);
    runner.RunFor(0.2);
    EXPECT_FALSE(rocket);
    EXPECT_FALSE(booms[0]);
    EXPECT_FALSE(booms[1]);
}

// The delay of 300 is already over at 400, yet the rocket neither skips the climb nor the waiting
// state. It enters WaitingUp and leaves it one frame later.
TEST_F(EffectsTest, ARocketWithAShortReturnDelayComesDownRightAfterItsClimb) {
    BattleClock() = 0;
    RocketComponent& r = Make<RocketComponent>({0, 0, 0});
    r.owner = Owner::theirs;
    r._allyReturnDelay = 5000;
    r._enemyReturnDelay = 300;
    r.setSourceAndTarget({0, 0}, {1, -2});
    BattleClock() = 400;  // past the delay before the climb even starts
    ASSERT_TRUE(runner.RunUntil([&] { return r.state == RocketComponent::State::WaitingUp; }, 2.0));
    EXPECT_EQ(r._returnDelay, 300);  // the enemy's delay
    Step();
    EXPECT_EQ(r.state, RocketComponent::State::ComingDown);
}

TEST_F(EffectsTest, ARainRocketHangsForItsFirstSecondsThenSteersAndExplodes) {
    double now = 1.0e12;
    // The source counts 10,000 units to a millisecond, so now is in milliseconds and adding 200
    // moves the wall clock by 0.2 s.
    CxShared::TimeModule::SetSource([&now] { return static_cast<std::int64_t>(now * 10'000.0); });
    for (const Owner owner : {Owner::ours, Owner::theirs}) {
        // No body is needed, because this rocket steers the velocity of its particle instead. The
        // loop never resets now, so the second rocket shows that the hang is measured from its own
        // start.
        RainRocketBullet& r = Make<RainRocketBullet>({0, 0, 0}, false);
        r.owner = owner;
        r.DestroyTime = 10;
        Ref<Engine::ParticleSystem> system(&r.GetGameObject().AddComponent<Engine::ParticleSystem>());
        r._particleSystem = system;
        Engine::Particle p;
        p.position = {0, 0, 0};
        p.lifetime = p.remaining = 100;
        system->SetParticles({p});
        r.setSourceAndTarget({0, 0}, {0.3f, 0.2f});  // already within 0.6
        booms.clear();
        // The clock has not moved since aiming, so the 2 s and 2.25 s below count from this
        // moment.
        Step();
        for (int i = 0; i < 10; ++i) {
            now += 200;  // 2 s of the wall clock
            Step();
            ASSERT_EQ(system->ParticleCount(), 1u);
            // During the hang the particle is held still and, although the target is in reach, no
            // hit happens.
            EXPECT_EQ(system->GetParticles()[0].velocity, (Vec3{0, 0, 0}));
        }
        EXPECT_TRUE(r.active);
        now += 250;  // 2.25 s: m = 0.025
        // Puts one fresh particle back at the origin, so the expected direction can be computed
        // from (0, 0).
        system->SetParticles({p});
        Step();
        // Steering and hit fall in the same frame, so the velocity checked below is the one set
        // just before or during the explosion.
        EXPECT_FALSE(r.active);
        EXPECT_EQ(booms.size(), 1u);
        // The direction (0.3, 0.2 - o), normalised, times m x frame time x 7500; reversed for the enemy.
        const float o = owner == Owner::ours ? 0.5f : -0.5f;
        // Ours: (0.3, -0.3) has length 0.424. Theirs: (0.3, 0.7) has length 0.762.
        const float dx = 0.3f, dy = 0.2f - o, len = std::sqrt(dx * dx + dy * dy);
        // With a frame of 1/60 s, k is 0.025 / 60 x 7500 = 3.125. Ours then gets about (2.21,
        // -2.21) and theirs, reversed, about (-1.23, -2.87).
        const float k = 0.025f * static_cast<float>(runner.FrameSeconds()) * 7500.0f;
        const float sign = owner == Owner::ours ? 1.0f : -1.0f;
        const Vec3 v = system->GetParticles()[0].velocity;
        EXPECT_NEAR(v.x, sign * dx / len * k, 1e-3);
        EXPECT_NEAR(v.y, sign * dy / len * k, 1e-3);
        engine.DestroyImmediate(&r.GetGameObject());
    }
}

TEST_F(EffectsTest, TheLaserStepsThroughItsPicturesAtItsRate) {
    Ref<GameObject> o = engine.CreateObject("Laser");
    auto& line = o->AddComponent<Engine::LineRenderer>();
    auto& laser = o->AddComponent<LaserEffect>();
    // The effect finds the line renderer on its own object, which is why the line is added first.
    ASSERT_EQ(laser.lineRenderer.Get(), &line);
    for (int i = 0; i < 3; ++i)
        laser.textures.push_back(std::make_shared<Engine::Sprite>());
    laser.fps = 20;  // a step every 3 frames of 1/60 s
    std::vector<int> steps;
    for (int i = 0; i < 12; ++i) {
        Step();
        steps.push_back(laser.animationStep);
    }
    // Steps fall on frames 3, 6, 9 and 12; the one on frame 9 wraps from the last picture back to
    // 0.
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1}));
    // Two more steps come due in the next 6 frames. With an empty list there is nothing to wrap
    // around, so the step must go to 0 without a division by the count.
    laser.textures.clear();  // a beam without pictures keeps running
    Step(6);
    EXPECT_EQ(laser.animationStep, 0);
}

TEST_F(EffectsTest, AnEffectRemovesItselfAfterItsTime) {
    Ref<GameObject> o = engine.CreateObject("Effect");
    o->AddComponent<AutoDestructByTime>().TimeToDestruct = 0.5f;
    runner.RunFor(0.45);
    EXPECT_TRUE(o);
    runner.RunFor(0.1);
    EXPECT_FALSE(o);
}

// The first shake to start becomes the shared instance, and the static Shake call plays one of its
// three animations.
TEST_F(EffectsTest, TheCameraShakeRestartsTheAnimationOfTheIntensityAndASecondOneIsIgnored) {
    EXPECT_NO_THROW(CameraShake::Shake(CameraShake::ShakeIntensity::Intense));  // none yet: nothing
    Ref<GameObject> cam = engine.CreateObject("Main Camera");
    auto& camera = cam->AddComponent<Engine::Camera>();
    CameraShake& shake = DressCameraShake(*cam);
    Step();
    ASSERT_EQ(CameraShake::instance(), &shake);
    Ref<GameObject> other = engine.CreateObject("Second");
    other->AddComponent<Engine::Camera>();
    CameraShake& second = DressCameraShake(*other);
    // The second component is destroyed in the next step, so it is watched through a Ref and the
    // reference is not used again.
    Ref<CameraShake> secondRef(&second);
    Step();
    EXPECT_FALSE(secondRef);  // removed itself
    EXPECT_EQ(CameraShake::instance(), &shake);

    // Pointers to the Ref fields identify the animations; the loop below compares those addresses.
    const std::pair<CameraShake::ShakeIntensity, Ref<Engine::TweenSet>*> cases[] = {
        {CameraShake::ShakeIntensity::Tiny, &shake.TinyShake},
        {CameraShake::ShakeIntensity::Normal, &shake.NormalShake},
        {CameraShake::ShakeIntensity::Intense, &shake.IntenseShake}};
    for (const auto& [intensity, animation] : cases) {
        CameraShake::Shake(intensity);
        for (const auto& [i, a] : cases)
            EXPECT_EQ((*a)->Tweens().at(0)->IsPlaying(), a == animation) << int(i);
        Step(2);
        EXPECT_NE(camera.ShakeOffset(), Vec2{});
        // Longer than the shake lasts; the offset has to return to exactly zero or the camera
        // would stay displaced.
        runner.RunFor(0.7);
        EXPECT_EQ(camera.ShakeOffset(), Vec2{});  // back at rest
    }
    EXPECT_EQ(shake.TinyShake->Tweens().at(0)->Id(), "Shake_Tiny");
    EXPECT_EQ(shake.NormalShake->Tweens().at(0)->Id(), "Shake_Normal");
    EXPECT_EQ(shake.IntenseShake->Tweens().at(0)->Id(), "Shake_Intense");
}

TEST_F(EffectsTest, TheBoardsShakesReachTheCameraShakeAndItsOtherCallsGoOn) {
    // Records what is passed on, so the test can tell handled calls from forwarded ones.
    struct Rest final : IBoardPresentation {
        std::vector<int> manas;
        int shakes = 0;
        void SetMana(int m) override { manas.push_back(m); }
        void ShakeCamera(int) override { ++shakes; }
    } rest;
    BattleScenePresentation presentation(engine, &rest);
    Ref<GameObject> cam = engine.CreateObject("Main Camera");
    cam->AddComponent<Engine::Camera>();
    CameraShake& shake = DressCameraShake(*cam);
    Step();
    const Ref<Engine::TweenSet>* animations[] = {&shake.TinyShake, &shake.NormalShake, &shake.IntenseShake};
    // 0, 1 and 2 select tiny, normal and intense. The ends -1 and 3 are out of range: they match
    // no index, so no animation may play.
    for (int intensity = -1; intensity <= 3; ++intensity) {
        // Stops what the previous round started, which would otherwise still read as playing.
        for (const auto* a : animations)
            (*a)->Rewind();
        presentation.ShakeCamera(intensity);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((*animations[i])->Tweens().at(0)->IsPlaying(), i == intensity) << intensity;
    }
    EXPECT_EQ(rest.shakes, 0);  // answered here
    presentation.SetMana(3);
    EXPECT_EQ(rest.manas, std::vector<int>{3});
    // With no presentation behind it, a forwarded call is simply dropped.
    BattleScenePresentation alone(engine);
    EXPECT_NO_THROW(alone.SetMana(2));
}

// The views launch their projectiles through the shot.
class LaunchTest : public ViewFixture {
protected:
    // Searches afresh on each call, since shots destroyed in the meantime leave stale pointers in
    // an earlier result.
    std::vector<Bullet*> Shots() {
        std::vector<Bullet*> all = engine.FindObjectsOfType<Bullet>(true);
        return all;
    }
};

TEST_F(LaunchTest, ACannonLaunchesTwoShotsWithOneHitSound) {
    const int slot = Place(Owner::ours, WeaponType::Cannon, 0);
    ItemComponent* cannon = view.ItemAt(Owner::ours, slot);
    ASSERT_NE(cannon, nullptr);
    cannon->bulletSpeed = 7;
    const Vec3 own = cannon->GetTransform().Position();
    view.fire(Owner::ours, slot, Point{1, 6}, true);
    std::vector<Bullet*> shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    int withSound = 0;
    for (Bullet* b : shots) {
        EXPECT_EQ(b->bulletType, WeaponType::Cannon);
        EXPECT_FLOAT_EQ(b->speed, 7);
        EXPECT_EQ(b->source, (Vec2{own.x, own.y}));
        EXPECT_EQ(b->target, (Vec2{1, 6}));
        // Both shots land on the same point, so one of them is silent and the salvo is heard once.
        withSound += b->explosionSoundEnabled ? 1 : 0;
    }
    EXPECT_EQ(withSound, 1);
    // From here on the pointers in shots are stale; the wait asks the engine again each time.
    ASSERT_TRUE(runner.RunUntil([&] { return Shots().empty(); }, 3.0));  // they fly, hit and go
}

TEST_F(LaunchTest, ATowersShotIsFasterTheFartherItsTargetLies) {
    const int slot = Place(Owner::ours, WeaponType::DefenceTower, 0);
    auto* tower = dynamic_cast<TowerComponent*>(view.ItemAt(Owner::ours, slot));
    ASSERT_NE(tower, nullptr);
    tower->bulletSpeed = 5;
    const Vec3 muzzle = tower->FirePoint->GetTransform().Position();
    const Vector2 target{muzzle.x + 3, muzzle.y + 1};
    Ref<GameObject> shot = tower->fire(target, false);
    ASSERT_TRUE(shot);
    Bullet* b = shot->GetComponent<Bullet>();
    ASSERT_NE(b, nullptr);
    // The rule is bulletSpeed x (distance + 2) x 0.2, here 5 x 5 x 0.2 = 5. The distance of 3 is
    // the offset along x from the muzzle; the straight line would be about 3.16.
    EXPECT_NEAR(b->speed, 5 * (3 + 2) * 0.2f, 1e-4);
    EXPECT_EQ(b->bulletType, WeaponType::DefenceTower);
    EXPECT_FALSE(b->explosionSoundEnabled);
    const Vec3 own = tower->GetTransform().Position();
    // The recorded source is the tower's own position, although the speed was measured from the
    // fire point.
    EXPECT_EQ(b->source, (Vec2{own.x, own.y}));
}

TEST_F(LaunchTest, ATowersDestructionGivesATinyShake) {
    Ref<GameObject> cam = engine.CreateObject("Main Camera");
    cam->AddComponent<Engine::Camera>();
    CameraShake& shake = DressCameraShake(*cam);
    const int slot = Place(Owner::theirs, WeaponType::DefenceTower, 0);
    // Gives the view time to settle with an intact tower, so the shake seen later comes from the
    // destruction.
    runner.RunFor(1.2);
    EXPECT_FALSE(shake.TinyShake->Tweens().at(0)->IsPlaying());
    // Only the battle state is changed; the view notices the lost health by itself in the next
    // step.
    ship(Owner::theirs).item(slot).health = 0;
    Step();
    EXPECT_TRUE(shake.TinyShake->Tweens().at(0)->IsPlaying());
    EXPECT_FALSE(shake.NormalShake->Tweens().at(0)->IsPlaying());
}

// The shot itself makes no projectile: the launch animation's event sends the rocket, aimed at
// the shot's target.
TEST_F(LaunchTest, ARocketLauncherLobsARocketForItsSide) {
    const int slot = Place(Owner::ours, WeaponType::RocketLauncher, 0);
    ItemComponent* launcher = view.ItemAt(Owner::ours, slot);
    ASSERT_NE(launcher, nullptr);
    Step();  // started
    // The returned Ref is empty, so a caller must not expect a projectile from this weapon's fire
    // call.
    EXPECT_FALSE(launcher->fire({2, 3}, true));
    RocketComponent* rocket = nullptr;
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            std::vector<RocketComponent*> rockets = engine.FindObjectsOfType<RocketComponent>(true);
            rocket = rockets.empty() ? nullptr : rockets.front();
            return rocket != nullptr;
        },
        1.0));
    EXPECT_NEAR(rocket->target.x, 2, 0.5f);
    EXPECT_NEAR(rocket->target.y, 3, 0.5f);
    EXPECT_EQ(rocket->owner, Owner::ours);
    EXPECT_EQ(rocket->state, RocketComponent::State::Spawning);
    // The wait stops at the frame in which the rocket is found, so its spawn time still equals the
    // battle clock.
    EXPECT_EQ(rocket->spawnTime, EventHandler::globalCurrentTimestamp());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
