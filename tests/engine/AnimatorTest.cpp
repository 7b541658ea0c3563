/*
 * Builds one object with a two-layer animator controller made in code and checks how the Animator
 * plays it. SetUp makes the clips, states and transitions, then each test drives the Animator by
 * calls such as Play and SetTrigger, mostly letting frame time pass through the runner. Results
 * are read back from three places: the state info, the sprite shown by the renderer together with
 * the child objects, and the log of clip events. The times in the tests follow from the clip
 * lengths set in SetUp.
 */
#include "PresentationTestSupport.h"

namespace Korvane::Engine {
namespace {

using Testing::PresentationTest;

// Records the clip events it receives as "name(int,float,string)".
class EventLog : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> seen;
    bool disableOnEvent = false;
    void OnAnimationEvent(const AnimationEvent& e) override {
        // The float is written as whole tenths, so 0.5 becomes 5 and the text compares exactly:
        // the Hit event reads "Hit(7,5,boom)".
        seen.push_back(e.functionName + "(" + std::to_string(e.intParameter) + "," +
                       std::to_string(static_cast<int>(e.floatParameter * 10)) + "," + e.stringParameter +
                       ")");
        // This switches the animator off while it is still delivering events, which is the case
        // the last test relies on.
        if (disableOnEvent)
            GetComponent<Animator>()->SetEnabled(false);
    }
};

class AnimatorTest : public PresentationTest {
protected:
    // Four frames, each with its own red level (0, 0.25, 0.5, 0.75). ShownFrame tells them apart
    // by sprite pointer, not by colour.
    SpriteStrip frames = RenderStrip(4, 4, 4, [](ShapePainter& p, int i) {
        p.RoundedRect({0, 0, 4, 4}, 0, {Color{i / 4.0f, 0, 0, 1}});
    });
    Ref<GameObject> object;
    Animator* animator = nullptr;
    EventLog* log = nullptr;

    void SetUp() override {
        PresentationTest::SetUp();
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"Shoot", AnimatorParameterType::Trigger},
                                  {"gunState", AnimatorParameterType::Int, 0},
                                  {"Use", AnimatorParameterType::Bool, 0},
                                  {"Heat", AnimatorParameterType::Float, 0}};
        // Loop lasts one second, so its four frames take a quarter of a second each.
        auto loop = AnimationClip::FromStrip("Loop", frames, 1, true);
        loop->AddEvent({0, "AnimationStartHandler", 0, 0, "Loop"});
        // Time 1 is the very end of the clip, so on each pass this event comes just before the
        // start event of the next pass.
        loop->AddEvent({1, "AnimationCompleteHandler", 0, 0, "Loop"});
        auto once = AnimationClip::FromStrip("Once", frames, 2, false);
        once->AddEvent({0.5f, "Hit", 7, 0.5f, "boom"});
        // 90 degrees over two seconds is 45 degrees a second, from which the expected angle in the
        // trigger test is worked out.
        once->AddTransformTrack("Arm", TransformProperty::Rotation, {{0, 0}, {2, 90}});
        once->AddActiveTrack("Flash", {{0, false}, {1, true}});
        // Loop is the state the layer starts in. Empty is a state without a clip.
        AnimatorLayer base{"Base", 1, {{"Loop", loop}, {"Once", once}, {"Empty", nullptr}}, "Loop", {}};
        // Shoot sends the layer to Once. The second transition needs no parameter: at exit time 1,
        // the end of the two-second clip, Once goes back to Loop.
        base.transitions.push_back({"", "Once", "Shoot", -1, "", true});
        base.transitions.push_back({"Once", "Loop", "", 1.0f, "", true});
        // The overlay starts at weight 0 and its one state has no clip, so it leaves the picture
        // to the base layer.
        AnimatorLayer overlay{"Overlay", 0, {{"Glow", nullptr}}, "", {}};
        controller->layers = {base, overlay};
        object = engine.CreateObject("Unit");
        object->AddComponent<SpriteRenderer>();
        // The children carry the names used by the tracks of Once, which is how those tracks reach
        // them.
        engine.CreateObject("Arm", object.Get());
        engine.CreateObject("Flash", object.Get());
        log = &object->AddComponent<EventLog>();
        animator = &object->AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Gives the index of the strip frame the renderer holds now, or 99, which no valid index can
    // equal, when the sprite is not from the strip.
    size_t ShownFrame() const {
        const SpritePtr& s = object->GetComponent<SpriteRenderer>()->GetSprite();
        for (size_t i = 0; i < frames.Count(); ++i)
            if (frames.frames[i] == s)
                return i;
        return 99;
    }
};

TEST_F(AnimatorTest, StatesAndParametersAreFoundByHash) {
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Once")));
    // Glow exists only in the overlay, so a state is looked up within the layer asked for.
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Glow")));
    EXPECT_TRUE(animator->HasState(1, Animator::StringToHash("Glow")));
    EXPECT_TRUE(animator->HasParameter("gunState"));
    EXPECT_FALSE(animator->HasParameter("Weapon"));
    EXPECT_EQ(Animator::StringToHash("Weapon"), Animator::StringToHash(std::string("Weapon")));
    EXPECT_NE(Animator::StringToHash("Weapon"), Animator::StringToHash("WeaponActive"));
    animator->SetInteger("gunState", 1);
    animator->SetFloat("Heat", 0.5f);
    animator->SetInteger("NoSuchParameter", 1);  // ignored
    EXPECT_EQ(animator->GetInteger("gunState"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Heat"), 0.5f);
    // The earlier write to the unknown name created nothing, so reading it gives 0.
    EXPECT_EQ(animator->GetInteger("NoSuchParameter"), 0);
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_EQ(animator->LayerCount(), 2);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    // A weight above 1 is held at 1.
    animator->SetLayerWeight(1, 2);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
}

TEST_F(AnimatorTest, PlayAtNormalizedTimeWrapsLoopsAndClampsOthers) {
    struct Case {
        const char* state;
        float t;
        size_t frame;
    };
    // The frame is the position within the clip times four, rounded down. Loop at 1.6 wraps to
    // 0.6, and 0.6 * 4 = 2.4 shows frame 2; Once at 3.0 stays at its end and shows frame 3.
    const Case cases[] = {{"Loop", 0.0f, 0}, {"Loop", 0.3f, 1}, {"Loop", 1.6f, 2}, {"Loop", 0.99f, 3},
                          {"Once", 0.5f, 2}, {"Once", 3.0f, 3}, {"Once", 0.0f, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(animator->Play(c.state, 0, c.t));
        // No step runs between Play and this check, so Play itself must apply the frame.
        EXPECT_EQ(ShownFrame(), c.frame) << c.state << " at " << c.t;
        // Only the picture wraps or clamps; the reported time stays as given, such as 1.6 or 3.0.
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.t, 1e-5f);
    }
    animator->Play("Loop", 0, 0.5f);
    animator->Play("Loop");  // no time given: keeps the current one
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    animator->SetSpeed(0);
    runner.RunFor(0.5);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f)
        << "speed 0 holds (scrubbed strip)";
}

TEST_F(AnimatorTest, TriggersFireTransitionsAndExitTimesReturn) {
    runner.RunFor(0.25);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    animator->SetTrigger("Shoot");
    // One frame is enough for the trigger to be taken and the state to change.
    runner.Step();
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Once"));
    EXPECT_FLOAT_EQ(info.length, 2);
    // About 1.2 seconds into Once the arm has turned 1.2 * 45 = 54 degrees, and the key at one
    // second has switched Flash on. The tolerance of 2 degrees covers roughly 0.04 seconds of
    // frame rounding.
    runner.RunFor(1.2);
    GameObject* arm =
        object->GetTransform().Find("Arm") ? &object->GetTransform().Find("Arm")->GetGameObject() : nullptr;
    ASSERT_TRUE(arm);
    EXPECT_NEAR(arm->GetTransform().LocalRotation(), 54, 2) << "child transform track";
    EXPECT_TRUE(object->GetTransform().Find("Flash")->GetGameObject().ActiveSelf()) << "child active track";
    // This brings the total to about 2.2 seconds, past the two-second end of Once.
    runner.RunFor(1.0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Loop")) << "exit time 1 went back";
}

TEST_F(AnimatorTest, ClipEventsReachTheObjectsComponentsByNameWithArguments) {
    runner.RunFor(2.05);  // the loop's start, its end and the next start, twice over
    std::vector<std::string> expected = {
        "AnimationStartHandler(0,0,Loop)", "AnimationCompleteHandler(0,0,Loop)",
        "AnimationStartHandler(0,0,Loop)", "AnimationCompleteHandler(0,0,Loop)",
        "AnimationStartHandler(0,0,Loop)"};
    EXPECT_EQ(log->seen, expected);
    log->seen.clear();
    animator->Play("Once", 0, 0);
    runner.RunFor(0.6);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Hit(7,5,boom)"}));
    // A handler that disables the animator stops further events of that frame.
    log->seen.clear();
    log->disableOnEvent = true;
    // The start event at time 0 disables the animator, so the later events of these three seconds
    // never arrive and the log stays at one entry.
    animator->Play("Loop", 0, 0);
    runner.RunFor(3);
    EXPECT_EQ(log->seen.size(), 1u);
}

}  // namespace
}  // namespace Korvane::Engine
