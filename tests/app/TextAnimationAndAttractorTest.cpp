/*
 * Covers two visual effects: a text that fades in whenever its object is shown, and an attractor
 * that pulls particles to a target. Both announce their end through an event, and the tests count
 * how often it is raised. The fade advances with stepped frames, whereas the attractor is driven
 * by direct calls with a time span, so its positions can be worked out exactly.
 */
#include <gtest/gtest.h>

#include "client/app/presentation/ParticleAttractor.h"
#include "client/app/presentation/TextAnimation.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace {

using namespace Korvane::Engine;

class PresentationEffectsTest : public ::testing::Test {
protected:
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
};

TEST_F(PresentationEffectsTest, ATextFadesInOnEveryShowingAndReportsTheEndOnce) {
    auto object = engine_.CreateObject("Increase");
    object->SetActive(false);
    auto& text = object->AddComponent<UiText>();
    auto& animation = object->AddComponent<TextAnimation>();
    animation.duration = 0.5f;
    int finished = 0;
    animation.OnAnimationFinished.Subscribe([&] { ++finished; });
    for (int showing = 1; showing <= 2; ++showing) {
        object->SetActive(true);
        EXPECT_TRUE(animation.IsPlaying());
        EXPECT_FLOAT_EQ(text.GetColor().a, 0.0f);
        // About half of the 0.5 seconds, hence the wide band around 0.5 for the alpha; the 30
        // further frames take it safely past the end.
        runner_.Step(15);
        EXPECT_GT(text.GetColor().a, 0.3f);
        EXPECT_LT(text.GetColor().a, 0.7f);
        EXPECT_EQ(finished, showing - 1);
        runner_.Step(30);
        EXPECT_EQ(finished, showing) << "once per showing";
        EXPECT_FLOAT_EQ(text.GetColor().a, 1.0f);
        object->SetActive(false);
    }
    // Hidden half-way: shown whole, no report.
    object->SetActive(true);
    runner_.Step(5);
    // Hiding in the middle of a fade sets the alpha to 1 at once, so the text is never left half
    // transparent. The end is not reported, and the count stays at 2.
    object->SetActive(false);
    EXPECT_FLOAT_EQ(text.GetColor().a, 1.0f);
    animation.SetEnabled(false);
    object->SetActive(true);
    runner_.Step(60);
    EXPECT_EQ(finished, 2) << "a switched-off animation reports nothing";
}

TEST_F(PresentationEffectsTest, ParticlesFlyToTheTargetAndOnlyTheFirstArrivalIsReported) {
    auto source = engine_.CreateObject("Particles");
    auto& particles = source->AddComponent<ParticleSystem>();
    particles.Main().startSpeed = 0;
    particles.Main().startLifetime = 100;
    auto goal = engine_.CreateObject("Bar");
    goal->GetTransform().SetPosition({4, 0, 0});
    auto& attractor = source->AddComponent<ParticleAttractor>();
    attractor.particles = &particles;
    attractor.target = goal;
    attractor.speed = 2;
    // Makes a particle on the x axis, the line on which the target sits at 4.
    auto at = [](float x) {
        Particle p;
        p.position = {x, 0, 0};
        return p;
    };
    int arrivals = 0;
    attractor.OnFirstParticleAttracted.Subscribe([&] { ++arrivals; });
    particles.SetParticles({at(0), at(-2)});
    // Speed 2 for 1 second moves each particle by 2: from 0 to 2 and from -2 to 0. The second call
    // takes the first one to 4, where it is removed and reported; the third does the same for the
    // other, without a report.
    attractor.Attract(1);
    ASSERT_EQ(particles.ParticleCount(), 2u);
    EXPECT_FLOAT_EQ(particles.GetParticles()[0].position.x, 2);
    EXPECT_EQ(arrivals, 0);
    attractor.Attract(1);
    EXPECT_EQ(particles.ParticleCount(), 1u) << "the first one arrived and is gone";
    EXPECT_EQ(arrivals, 1);
    attractor.Attract(1);
    attractor.Attract(1);
    EXPECT_EQ(particles.ParticleCount(), 0u);
    EXPECT_EQ(arrivals, 1) << "only the first arrival";
    attractor.Reset();
    particles.SetParticles({at(3.99f)});
    // A step of 2 * 0.01 = 0.02 is more than the 0.01 left to the target, so the particle arrives
    // in this one call.
    attractor.Attract(0.01f);
    EXPECT_EQ(arrivals, 2) << "again after a reset";
}

}  // namespace
