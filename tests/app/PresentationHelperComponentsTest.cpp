/*
 * Checks small presentation components by attaching them to bare objects in a headless engine,
 * stepping frames and reading the result from the transform, material, line or animator they act
 * on. Most tests change an input after the first frame and step again, which separates components
 * that follow their source from those that act once. The animator tests share one two-state
 * controller and advance the animator by hand after its trigger is set.
 */
#include <gtest/gtest.h>

#include "client/app/presentation/AnimatedUIMaterialProperties.h"
#include "client/app/presentation/AnimatorTriggerer.h"
#include "client/app/presentation/DestroyAfter.h"
#include "client/app/presentation/LinePointTracker.h"
#include "client/app/presentation/RandowScale.h"
#include "client/app/presentation/SceneObjectActivator.h"
#include "client/app/presentation/SetRotation.h"
#include "engine/Engine.h"

namespace {

using namespace Korvane::Engine;

// The runner owns the engine, so it must stay declared before the reference that is initialised
// from it.
class PresentationHelperComponentsTest : public ::testing::Test {
protected:
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
};

TEST_F(PresentationHelperComponentsTest, SceneObjectActivatorFollowsItsOwnStateEveryTime) {
    auto target = engine_.CreateObject("Glow");
    auto holder = engine_.CreateObject("Button");
    // The object is switched off before the component is added; otherwise adding it would count as
    // being enabled and the first check could not tell the two apart.
    holder->SetActive(false);
    holder->AddComponent<SceneObjectActivator>().Target = target;
    EXPECT_TRUE(target->ActiveSelf()) << "nothing happens before the activator is enabled";
    // The second round shows that the component reacts to each change and not just to the first.
    for (int round = 0; round < 2; ++round) {
        holder->SetActive(true);
        EXPECT_TRUE(target->ActiveSelf()) << round;
        holder->SetActive(false);
        EXPECT_FALSE(target->ActiveSelf()) << round;
    }
}

TEST_F(PresentationHelperComponentsTest, RandowScaleMultipliesEveryAxisByOneFactorInRange) {
    // The factor is random, so thirty objects are drawn to give a value outside the range a chance
    // to show.
    for (int i = 0; i < 30; ++i) {
        auto o = engine_.CreateObject("Rock");
        // With z at 1, the z scale after the start is the factor itself. A factor of 0.75 turns
        // (2, 4, 1) into (1.5, 3, 0.75).
        o->GetTransform().SetLocalScale({2, 4, 1});
        o->AddComponent<RandowScale>();
        runner_.Step();
        const Vec3 s = o->GetTransform().LocalScale();
        const float factor = s.z;
        EXPECT_GE(factor, 0.5f);
        EXPECT_LE(factor, 1.0f);
        EXPECT_FLOAT_EQ(s.x, 2 * factor);
        EXPECT_FLOAT_EQ(s.y, 4 * factor);
        runner_.Step();
        EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().z, factor) << "drawn once, at start";
    }
}

TEST_F(PresentationHelperComponentsTest, AnimatedMaterialValuesGoToPrivateCopiesAndFollowASwap) {
    // One material serves both components, so a value written straight into it would show on the
    // image and the text alike.
    MaterialPtr shared = Material::Make(MaterialKind::Glow, "shared");
    auto a = engine_.CreateObject("A");
    auto& image = a->AddComponent<UiImage>();
    image.SetMaterial(shared);
    auto& text = a->AddComponent<UiText>();
    text.SetMaterial(shared);
    auto& animated = a->AddComponent<AnimatedUIMaterialProperties>();
    animated.ImageComponent = image;
    animated.RtlTextComponent = text;
    animated.ImagePropertyName = "_Glow";
    animated.RtlTextPropertyName = "_Outline";
    animated.FloatImagePropertyAmount = 0.7f;
    animated.FloatRtlTextPropertyAmount = 0.3f;
    runner_.Step();
    ASSERT_NE(image.GetMaterial(), shared);
    ASSERT_NE(text.GetMaterial(), shared);
    // The image and the text each get their own copy, not one copy between them.
    EXPECT_NE(image.GetMaterial(), text.GetMaterial());
    EXPECT_FLOAT_EQ(image.GetMaterial()->GetFloat("_Glow"), 0.7f);
    EXPECT_FLOAT_EQ(text.GetMaterial()->GetFloat("_Outline"), 0.3f);
    EXPECT_FALSE(shared->HasFloat("_Glow")) << "the shared material is never written";

    // Another component puts a new shared material on the image: it is copied again.
    MaterialPtr other = Material::Make(MaterialKind::Dissolve, "other");
    image.SetMaterial(other);
    // The changed amount proves that the value is written to the new copy and not carried over
    // from the old one.
    animated.FloatImagePropertyAmount = 0.2f;
    runner_.Step();
    EXPECT_NE(image.GetMaterial(), other);
    // The kind shows that the copy was made from the new material; reusing the earlier copy would
    // give Glow.
    EXPECT_EQ(image.GetMaterial()->Kind(), MaterialKind::Dissolve);
    EXPECT_FLOAT_EQ(image.GetMaterial()->GetFloat("_Glow"), 0.2f);
    EXPECT_FALSE(other->HasFloat("_Glow"));
}

// There is nothing to copy when the image has no material, so the component must neither fail nor
// assign one, on the first frame or on a later one.
TEST_F(PresentationHelperComponentsTest, AnImageWithoutMaterialIsLeftAlone) {
    auto a = engine_.CreateObject("A");
    auto& image = a->AddComponent<UiImage>();
    a->AddComponent<AnimatedUIMaterialProperties>().ImageComponent = image;
    runner_.Step();
    runner_.Step();
    EXPECT_EQ(image.GetMaterial(), nullptr);
}

TEST_F(PresentationHelperComponentsTest, LinePointsAndRotationFollowTheirReferences) {
    auto p0 = engine_.CreateObject("P0");
    auto p1 = engine_.CreateObject("P1");
    p0->GetTransform().SetPosition({1, 2, 0});
    p1->GetTransform().SetPosition({-3, 4, 0});
    auto line = engine_.CreateObject("Line");
    auto& renderer = line->AddComponent<LineRenderer>();
    auto& tracker = line->AddComponent<LinePointTracker>();
    tracker.AssignedLine = renderer;
    // The order of the references is the order of the line's positions: p0 gives index 0 and p1
    // gives index 1.
    tracker.LinePoints = {p0, p1};
    auto& rot = line->AddComponent<SetRotation>();
    // The object p1 serves twice, as the line's second point and as the source of the rotation.
    rot.RotationReference = p1;
    p1->GetTransform().SetRotation(30);
    runner_.Step();
    ASSERT_EQ(renderer.PositionCount(), 2u);
    EXPECT_FLOAT_EQ(renderer.Positions()[1].x, -3);
    // One reference is moved and the other turned after the first frame, so values read only once
    // at the start would fail here.
    p0->GetTransform().SetPosition({5, 5, 0});
    p1->GetTransform().SetRotation(75);
    runner_.Step();
    EXPECT_FLOAT_EQ(renderer.Positions()[0].x, 5);
    EXPECT_FLOAT_EQ(line->GetTransform().Rotation(), 75);
}

// Builds a controller with a looping Idle state of 1 second and a Fade state that plays once for
// the given length. Without the trigger Go the animator stays in Idle, so a test decides when Fade
// begins.
std::shared_ptr<AnimatorController> TwoStates(float fadeLength) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.name = "Base";
    layer.states = {{"Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true), 1},
                    {"Fade", std::make_shared<AnimationClip>("Fade", fadeLength, false), 1}};
    layer.transitions = {{"", "Fade", "Go", -1, "", true}};
    controller->layers.push_back(layer);
    controller->parameters = {{"Go", AnimatorParameterType::Trigger, 0}};
    return controller;
}

TEST_F(PresentationHelperComponentsTest, AnimatorTriggererSetsItsTriggerOnItsOwnAnimatorAtStart) {
    auto o = engine_.CreateObject("Chest");
    auto& animator = o->AddComponent<Animator>();
    animator.SetController(TwoStates(1));
    o->AddComponent<Korvane::Utility::AnimatorTriggerer>().trigger = "Go";
    runner_.Step();
    // The animator takes up the trigger when it advances. A step of 0.01 s is far shorter than the
    // 1 s of Fade, so that state is still current when it is read.
    animator.Advance(0.01f);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Fade");
}

TEST_F(PresentationHelperComponentsTest, DestroyAfterRemovesTheObjectTheStatesLengthAfterEnteringIt) {
    auto o = engine_.CreateObject("Explosion");
    auto& animator = o->AddComponent<Animator>();
    animator.SetController(TwoStates(0.5f));
    o->AddComponent<DestroyAfter>().stateName = "Fade";
    // Twice the length of Fade passes in Idle. A component that counted from its own start would
    // have destroyed the object by now.
    runner_.RunFor(1.0);
    EXPECT_TRUE(o) << "the state has not been entered";
    animator.SetTrigger("Go");
    animator.Advance(0.01f);
    // The state lasts 0.5 s: the object is still there 0.4 s after entering it and gone after 0.6
    // s. The reference tests false once its object is destroyed.
    runner_.RunFor(0.4);
    EXPECT_TRUE(o);
    runner_.RunFor(0.2);
    EXPECT_FALSE(o);
}

}  // namespace
