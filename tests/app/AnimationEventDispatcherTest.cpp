/*
 * Plays a small animator controller on a headless engine to check the dispatcher's start and end
 * notices and the helpers that wait for a state or read the current one. The dispatcher adds
 * events to the clips themselves; when a clip plays past them, subscribers and the engine log
 * receive its name. Clip times and waits are measured in engine time, which moves as runner_ is
 * run or stepped.
 */
#include <gtest/gtest.h>

#include "client/app/animation/AnimationEventDispatcher.h"
#include "client/app/animation/AnimatorExtensionMethod.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::Engine::Animation {

// Has no member for the controller's third state, "Closed", which gives the state lookup a case
// without a match.
enum class ChestState { Idle = 0, Open = 1 };
CX_ENUM(ChestState, Idle, Open)

namespace {

// Builds three states on one layer, starting in Idle, with a trigger each for Open and Closed. The
// caller passes the Open clip so that it can inspect the events added to it later. Closed has no
// clip, so code that walks the states has to cope with a null one.
std::shared_ptr<AnimatorController> Controller(std::shared_ptr<AnimationClip> open) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.name = "Base";
    layer.states = {{"Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true), 1},
                    {"Open", open, 1},
                    {"Closed", nullptr, 1}};
    layer.transitions = {{"", "Open", "Open", -1, "", true}, {"", "Closed", "Close", -1, "", true}};
    controller->layers.push_back(layer);
    controller->parameters = {{"Open", AnimatorParameterType::Trigger, 0},
                              {"Close", AnimatorParameterType::Trigger, 0}};
    return controller;
}

class AnimationEventDispatcherTest : public ::testing::Test {
protected:
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
    Presentation view_{engine_, std::make_unique<OffscreenRenderer>(32, 32)};
    std::vector<std::string> lines_;
    // Declared last and so destroyed first: the subscription ends before the lines_ it fills and
    // the engine whose log it listens to.
    ScopedSubscription<std::string_view, std::string_view, LogType> logged_{
        engine_.Log().MessageReceived,
        [this](std::string_view m, std::string_view, LogType) { lines_.emplace_back(m); }};
};

TEST_F(AnimationEventDispatcherTest, EveryClipAnnouncesItsStartAndItsEnd) {
    auto open = std::make_shared<AnimationClip>("ChestOpen", 2.0f, false);
    auto chest = engine_.CreateObject("Chest");
    // The components are added while the object is inactive, so the dispatcher first runs at
    // SetActive(true), when the animator and its controller are in place.
    chest->SetActive(false);
    auto& animator = chest->AddComponent<Animator>();
    animator.SetController(Controller(open));
    auto& dispatcher = chest->AddComponent<AnimationEventDispatcher>();
    chest->SetActive(true);
    // One event sits at time 0 and one at the clip's length, 2.0 s. The size is asserted first
    // because the next lines index into the list.
    ASSERT_EQ(open->Events().size(), 2u);
    EXPECT_EQ(open->Events()[0].time, 0.0f);
    EXPECT_EQ(open->Events()[0].functionName, "AnimationStartHandler");
    EXPECT_EQ(open->Events()[1].time, 2.0f);
    EXPECT_EQ(open->Events()[1].functionName, "AnimationCompleteHandler");
    EXPECT_EQ(open->Events()[1].stringParameter, "ChestOpen");

    std::vector<std::string> starts, ends;
    dispatcher.OnAnimationStart.Subscribe([&](const std::string& n) { starts.push_back(n); });
    dispatcher.OnAnimationComplete.Subscribe([&](const std::string& n) { ends.push_back(n); });
    animator.SetTrigger("Open");
    // After 1.0 s of the 2.0 s clip just the start has been announced; the further 1.2 s bring the
    // total to 2.2 s, past the end event.
    runner_.RunFor(1.0);
    EXPECT_EQ(starts, std::vector<std::string>{"ChestOpen"});
    EXPECT_TRUE(ends.empty());
    runner_.RunFor(1.2);
    EXPECT_EQ(ends, std::vector<std::string>{"ChestOpen"});
    EXPECT_NE(std::find(lines_.begin(), lines_.end(), "ChestOpen animation start."), lines_.end());
    EXPECT_NE(std::find(lines_.begin(), lines_.end(), "ChestOpen animation complete."), lines_.end());

    // A second dispatcher over the same clips adds a second pair.
    auto other = engine_.CreateObject("Other");
    other->SetActive(false);
    // Sharing the controller means sharing the clip object, so the new events join the two already
    // there: 2 + 2 = 4.
    other->AddComponent<Animator>().SetController(animator.Controller());
    other->AddComponent<AnimationEventDispatcher>();
    other->SetActive(true);
    EXPECT_EQ(open->Events().size(), 4u);
}

TEST_F(AnimationEventDispatcherTest, WithoutAnAnimatorItReportsAnError) {
    auto lonely = engine_.CreateObject("Lonely");
    lonely->AddComponent<AnimationEventDispatcher>();
    // A frame is run before the log is searched, so a report made during the object's first frame
    // is found as well.
    runner_.Step();
    EXPECT_NE(
        std::find_if(lines_.begin(), lines_.end(),
                     [](const std::string& l) { return l.find("has no animator") != std::string::npos; }),
        lines_.end());
}

TEST_F(AnimationEventDispatcherTest, WaitingForAStateThatAlreadyEndedTakesOneCheck) {
    auto open = std::make_shared<AnimationClip>("ChestOpen", 0.2f, false);
    auto chest = engine_.CreateObject("Chest");
    auto& animator = chest->AddComponent<Animator>();
    animator.SetController(Controller(open));
    animator.SetTrigger("Open");
    // The 0.2 s clip does not loop and no trigger leads out of Open, so after 0.5 s the animator
    // is still in that state with a normalised time of at least 1.
    runner_.RunFor(0.5);
    ASSERT_GE(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    const double start = engine_.Time().Time();
    Future<void> done = engine_.Spawn(AnimatorExtensionMethod::WaitUntilStateEnd(animator, 0, "Open"));
    ASSERT_TRUE(runner_.RunUntil([&] { return done.IsDone(); }, 1.0));
    // Even for a finished state the wait takes one polling interval of about 0.1 s, not zero. The
    // tolerance of 0.02 s allows for whole frames.
    EXPECT_NEAR(engine_.Time().Time() - start, 0.1, 0.02);
}

TEST_F(AnimationEventDispatcherTest, WaitingForAStateEndsAfterItsFirstPass) {
    auto open = std::make_shared<AnimationClip>("ChestOpen", 0.5f, false);
    auto chest = engine_.CreateObject("Chest");
    auto& animator = chest->AddComponent<Animator>();
    animator.SetController(Controller(open));
    Future<void> done = engine_.Spawn(AnimatorExtensionMethod::WaitUntilStateEnd(animator, 0, "Open"));
    // The animator stays in Idle here, and time spent in another state must not count towards the
    // wait, even when it equals the Open clip's length.
    runner_.RunFor(0.5);
    EXPECT_FALSE(done.IsDone()) << "the state was never entered";
    animator.SetTrigger("Open");
    runner_.RunFor(0.3);
    EXPECT_FALSE(done.IsDone());
    // 0.3 s of the 0.5 s clip have played, so 0.2 s remain; the limit of 0.5 s also covers the
    // delay until the next check.
    EXPECT_TRUE(runner_.RunUntil([&] { return done.IsDone(); }, 0.5));
}

TEST_F(AnimationEventDispatcherTest, TheCurrentStateNamesAnEnumMember) {
    auto chest = engine_.CreateObject("Chest");
    auto& animator = chest->AddComponent<Animator>();
    animator.SetController(Controller(std::make_shared<AnimationClip>("ChestOpen", 1.0f, false)));
    runner_.Step();
    EXPECT_EQ(AnimatorExtensionMethod::GetCurrenyState<ChestState>(animator), ChestState::Idle);
    animator.SetTrigger("Open");
    // A trigger only takes effect when the animator updates, so a step is needed before each read
    // of the state.
    runner_.Step();
    EXPECT_EQ(AnimatorExtensionMethod::GetCurrenyState<ChestState>(animator), ChestState::Open);
    animator.SetTrigger("Close");
    runner_.Step();
    // The animator is now in "Closed", which ChestState does not name; the lookup throws instead
    // of returning a default member.
    EXPECT_THROW(AnimatorExtensionMethod::GetCurrenyState<ChestState>(animator), std::logic_error);
}

}  // namespace
}  // namespace Korvane::Engine::Animation
