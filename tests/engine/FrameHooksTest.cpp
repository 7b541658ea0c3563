/*
 * Pins the order of work within a frame and what happens when hooks or listeners change while they
 * are being run. The first tests register hooks by phase and order and let them write to the
 * fixture's journal beside a component's own callbacks and routines. The rest cover the same kind
 * of change on a plain Event, and the time limit of the headless runner.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

// A component that notes the routine stages next to the hooks, to pin where hooks run.
struct StageProbe : Component {
    explicit StageProbe(std::vector<std::string>& j) : journal(j) {}
    void Start() override {
        // Both routines run for as long as the component does and wait before each note, so they
        // write once per frame at their own stage.
        StartRoutine(AfterUpdate());
        StartRoutine(AtEnd());
    }
    void Update() override { journal.push_back("Update"); }
    void LateUpdate() override { journal.push_back("LateUpdate"); }
    Routine AfterUpdate() {
        for (;;) {
            co_await NextFrame{};
            journal.push_back("routine");
        }
    }
    Routine AtEnd() {
        for (;;) {
            co_await EndOfFrame{};
            journal.push_back("end-of-frame routine");
        }
    }
    std::vector<std::string>& journal;
};

TEST_F(EngineTest, HooksRunAtTheirPhasesInOrder) {
    auto note = [this](const char* what) { return [this, what] { journal_.push_back(what); }; };
    // The hook with order 10 is added before the one with order 0, so the expected result shows
    // that the order number decides, not the order of adding.
    engine_.Hooks().Add(FramePhase::Render, 10, note("draw UI"));
    engine_.Hooks().Add(FramePhase::Render, 0, note("draw sprites"));
    engine_.Hooks().Add(FramePhase::BeginFrame, 0, note("input"));
    engine_.Hooks().Add(FramePhase::AfterUpdate, 0, note("tweens"));
    engine_.Hooks().Add(FramePhase::EndOfFrame, 0, note("present"));
    engine_.CreateObject("P")->AddComponent<StageProbe>(journal_);
    runner_.Step();
    // The first step includes Start, which launches the routines; clearing the journal leaves one
    // ordinary frame to compare.
    journal_.clear();
    runner_.Step();
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"input", "Update", "routine", "tweens", "LateUpdate", "draw sprites",
                                        "draw UI", "end-of-frame routine", "present"}));
}

TEST_F(EngineTest, AHookRemovedDuringItsPhaseDoesNotRun) {
    // Captured by reference because the id is known only after the second hook has been added.
    HookId second = 0;
    engine_.Hooks().Add(FramePhase::Render, 0, [&] {
        journal_.push_back("first");
        engine_.Hooks().Remove(second);
    });
    second = engine_.Hooks().Add(FramePhase::Render, 1, [&] { journal_.push_back("second"); });
    // In the second step the first hook removes the same id again, which must do no harm.
    runner_.Step(2);
    EXPECT_EQ(journal_, (std::vector<std::string>{"first", "first"}));
}

TEST(EventListeners, ListenersMayUnsubscribeWhileTheEventIsRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    SubscriptionId second = 0;
    event.Subscribe([&](int v) {
        calls.push_back(Named("a", v));
        event.Unsubscribe(second);
        // Each Invoke adds one more late listener, but a listener added during a call is first
        // called by the next one.
        event.Subscribe([&](int w) { calls.push_back(Named("late", w)); });
    });
    second = event.Subscribe([&](int v) { calls.push_back(Named("b", v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    {
        ScopedSubscription<int> scoped(event, [&](int v) { calls.push_back(Named("scoped", v)); });
        event.Invoke(2);
    }
    event.Invoke(3);
    // Invoke(2) reaches the one late listener added by Invoke(1), then the scoped one. Invoke(3)
    // reaches two late listeners, and the scoped one has gone with its block.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "late2", "scoped2", "a3", "late3", "late3"}));
}

TEST(HeadlessRunning, RunUntilStopsWhenTheConditionHoldsOrTimeIsUp) {
    HeadlessRunner runner;
    EXPECT_TRUE(runner.RunUntil([&] { return runner.Engine().Time().Time() >= 2.0; }, 10.0));
    // The condition is tested between frames, so the clock may pass 2.0 by up to one frame.
    EXPECT_NEAR(runner.Engine().Time().Time(), 2.0, 1.0 / 60.0);
    // A condition that never holds ends the run after one second and returns false.
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 1.0));
}

}  // namespace
}  // namespace Korvane::Engine::Testing
