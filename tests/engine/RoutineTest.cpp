/*
 * Tests coroutine routines on a component: when each kind of wait resumes, what ends a routine
 * early, and where its exceptions go. Runner supplies small routines that report through pointers
 * or through a journal it shares with the fixture. A test starts one with StartRoutine, which runs
 * the body up to its first wait before returning, and then steps the headless runner so that later
 * parts resume on known frames. Objects behind those pointers must outlive the routine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

// Keeps a journal of the routine's progress, stamped with the frame.
class Runner : public Component {
public:
    // The journal is held by reference, so it must outlive the component; the fixture passes its
    // own.
    explicit Runner(std::vector<std::string>& journal) : journal_(journal) {}

    void Note(const std::string& what) {
        journal_.push_back(std::to_string(GetEngine().Time().FrameCount()) + ":" + what);
    }

    // Goes through three kinds of wait in turn. Each note carries the frame on which that part
    // ran, so the journal shows both the order and the frame of every resume.
    Routine Steps() {
        Note("begin");
        co_await NextFrame{};
        Note("next frame");
        co_await WaitForSeconds{0.5f};
        Note("half a second");
        co_await EndOfFrame{};
        Note("end of frame");
    }

    // Counts before it waits, so the first tick falls inside StartRoutine and every later one on a
    // frame: three steps after the start the count is 4.
    Routine Forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }

    Routine Scaled(float seconds, bool* done) {
        co_await WaitForSeconds{seconds};
        *done = true;
    }

    Routine Real(float seconds, bool* done) {
        co_await WaitForSecondsRealtime{seconds};
        *done = true;
    }

    Routine Gate(const bool* open, bool* passed) {
        // The lambda copies the pointer, not the flag, so each check reads the caller's current
        // value and the flag must stay alive while the routine waits.
        co_await WaitUntil{[open] { return *open; }};
        *passed = true;
    }

    // Owning predicates, named before they are awaited as the routine's waits require.
    Routine OwningGates(std::shared_ptr<bool> open, std::string name, bool* passed) {
        // This predicate holds its own copies of the shared pointer and the string, so it adds to
        // the pointer's use count for as long as it lives.
        auto untilOpen = WaitUntil{[open, name] { return *open && !name.empty(); }};
        co_await untilOpen;
        auto whileOpen = WaitWhile([open] { return *open; });
        co_await whileOpen;
        *passed = true;
    }

    // Writes 1 before the wait and 2 after it, then throws, so the caller can tell how far it
    // came. Run on its own the exception reaches the log; awaited by Outer it is caught there.
    Routine Inner(int* step) {
        *step = 1;
        co_await NextFrame{};
        *step = 2;
        throw std::runtime_error("inner failed");
    }

    Routine Outer(int* step, std::string* caught) {
        try {
            co_await Inner(step);
        } catch (const std::exception& e) {
            *caught = e.what();
        }
        *step = 3;
    }

    Routine StopSelf(int* reached) {
        *reached = 1;
        // Stops the routine that is making the call. The body is still executing and carries on to
        // the next co_await, which is where it ends.
        StopAllRoutines();
        co_await NextFrame{};
        *reached = 2;  // never: stopped before the wait
    }

private:
    std::vector<std::string>& journal_;
};

class RoutineTest : public EngineTest {
protected:
    // Replaces object_ on each call, so a test that calls it in a loop has to destroy the previous
    // object itself.
    Runner& MakeRunner() {
        object_ = engine_.CreateObject("R");
        return object_->AddComponent<Runner>(journal_);
    }
    Ref<GameObject> object_;
};

TEST_F(RoutineTest, WaitsResumeAtTheirPointsOfTheFrame) {
    auto& r = MakeRunner();
    runner_.Step();  // frame 0
    journal_.clear();
    // One step has passed, so the frame count already reads 1 while frame 1 is still to be
    // stepped; that is why the first note is stamped 1.
    const RoutineHandle handle = r.StartRoutine(r.Steps());
    EXPECT_TRUE(r.IsRoutineRunning(handle));
    EXPECT_EQ(journal_, (std::vector<std::string>{"1:begin"}))
        << "a routine runs at once up to its first wait";
    runner_.Step();  // frame 1: next frame resumes
    runner_.RunFor(0.6);
    // The half second is counted from frame 1 and ends thirty frames later, on 31. The end of that
    // same frame is still to come then, so the last note is stamped 31 too.
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"1:begin", "1:next frame", "31:half a second", "31:end of frame"}));
    EXPECT_FALSE(r.IsRoutineRunning(handle));
}

// Runs the same endless routine against each way of ending it. The tick count must freeze at once
// and the engine must hold no running routine afterwards.
TEST_F(RoutineTest, StoppedWithTheirOwnerDisabledDestroyedOrByHand) {
    struct Case {
        const char* name;
        std::function<void(Runner&, RoutineHandle, Ref<GameObject>&)> stop;
    };
    const Case cases[] = {
        {"component disabled", [](Runner& r, RoutineHandle, Ref<GameObject>&) { r.SetEnabled(false); }},
        {"object deactivated", [](Runner&, RoutineHandle, Ref<GameObject>& o) { o->SetActive(false); }},
        {"object destroyed",
         [](Runner& r, RoutineHandle, Ref<GameObject>& o) { r.GetEngine().DestroyImmediate(o); }},
        {"component destroyed",
         [](Runner& r, RoutineHandle, Ref<GameObject>&) { r.GetEngine().DestroyImmediate(&r); }},
        {"stopped by handle", [](Runner& r, RoutineHandle h, Ref<GameObject>&) { r.StopRoutine(h); }},
        {"stopped all", [](Runner& r, RoutineHandle, Ref<GameObject>&) { r.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = MakeRunner();
        int ticks = 0;
        const RoutineHandle handle = r.StartRoutine(r.Forever(&ticks));
        runner_.Step(3);
        // One tick from the start and one from each of the three steps.
        EXPECT_EQ(ticks, 4);
        c.stop(r, handle, object_);
        runner_.Step(3);
        EXPECT_EQ(ticks, 4);
        EXPECT_EQ(engine_.Routines().RunningCount(), 0u);
        // The reference is empty if the case destroyed the object. Otherwise the object goes here,
        // so that the next case starts without it.
        if (object_)
            engine_.DestroyImmediate(object_);
    }
}

TEST_F(RoutineTest, ARoutineCannotStartOnADisabledComponent) {
    auto& r = MakeRunner();
    r.SetEnabled(false);
    int ticks = 0;
    // The start is refused before the body runs: the handle is invalid and even the tick ahead of
    // the first wait is absent.
    EXPECT_FALSE(r.StartRoutine(r.Forever(&ticks)).IsValid());
    EXPECT_EQ(ticks, 0);
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    auto& r = MakeRunner();
    engine_.Time().SetTimeScale(0.5f);
    bool scaled = false;
    bool real = false;
    r.StartRoutine(r.Scaled(12.0f, &scaled));
    r.StartRoutine(r.Real(12.0f, &real));
    // At scale 0.5 these 12.05 real seconds are 6.025 of game time, enough for the real wait of 12
    // but not for the scaled one. After 12 more the game clock has gained 12.025 and the scaled
    // wait ends too.
    runner_.RunFor(12.05);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    runner_.RunFor(12.0);
    EXPECT_TRUE(scaled);

    engine_.Time().SetTimeScale(0.0f);
    bool frozen = false;
    r.StartRoutine(r.Scaled(0.1f, &frozen));
    runner_.RunFor(5.0);
    EXPECT_FALSE(frozen) << "time scale 0 stops game time";
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    auto& r = MakeRunner();
    bool open = false;
    bool passed = false;
    r.StartRoutine(r.Gate(&open, &passed));
    runner_.Step(5);
    EXPECT_FALSE(passed);
    open = true;
    runner_.Step();
    EXPECT_TRUE(passed);

    bool already = false;
    r.StartRoutine(r.Gate(&open, &already));
    // No step is made between the start and this check, so the routine must have finished inside
    // StartRoutine.
    EXPECT_TRUE(already) << "a predicate that already holds does not wait";
}

TEST_F(RoutineTest, NamedWaitsWithOwningPredicatesRunAndReleaseWhatTheyHold) {
    auto& r = MakeRunner();
    auto open = std::make_shared<bool>(false);
    bool passed = false;
    r.StartRoutine(r.OwningGates(open, std::string(64, 'n'), &passed));
    runner_.Step(3);
    EXPECT_FALSE(passed);
    *open = true;
    // The first gate is now open, but the flag that opened it holds the second one shut, so the
    // routine is still waiting after both frames.
    runner_.Step(2);
    EXPECT_FALSE(passed) << "waits while the flag holds";
    *open = false;
    runner_.Step();
    EXPECT_TRUE(passed);
    // The one owner left is this test's own pointer. The routine's parameter and both predicates
    // held copies, so a finished routine that kept its frame would show a higher count.
    EXPECT_EQ(open.use_count(), 1) << "the finished routine's predicates released their captures";
}

TEST_F(RoutineTest, NestedRoutinesRunInPlaceAndPassFailuresUp) {
    auto& r = MakeRunner();
    int step = 0;
    std::string caught;
    r.StartRoutine(r.Outer(&step, &caught));
    // The awaited routine starts in place, without costing a frame, so its first write is visible
    // as soon as StartRoutine returns.
    EXPECT_EQ(step, 1);
    runner_.Step();
    // One frame covers the rest: Inner resumes, writes 2 and throws, and Outer catches the
    // exception and writes 3 before the step ends.
    EXPECT_EQ(step, 3);
    EXPECT_EQ(caught, "inner failed");
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedWithItsOwner) {
    auto& r = MakeRunner();
    std::vector<std::string> messages;
    // The message arrives as a view that owns nothing, so its text is copied into a string for the
    // checks below.
    engine_.Log().MessageReceived.Subscribe(
        [&](std::string_view m, std::string_view, LogType) { messages.emplace_back(m); });
    int step = 0;
    r.StartRoutine(r.Inner(&step));
    runner_.Step();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Routine of R failed"), std::string::npos);
    EXPECT_EQ(engine_.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    auto& r = MakeRunner();
    int reached = 0;
    // The routine was stopped during its first run, inside StartRoutine, so there is nothing left
    // for a handle to name.
    EXPECT_FALSE(r.StartRoutine(r.StopSelf(&reached)).IsValid());
    runner_.Step(2);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(engine_.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
    struct Bomb : Component {
        // Takes a pointer to the test's own reference, which lives outside the object and so stays
        // usable after the object is gone. Past the destroy call the routine must not touch its
        // component.
        Routine Fuse(Ref<GameObject>* self) {
            co_await WaitForSeconds{1.0f};
            GetEngine().DestroyImmediate(*self);
            co_await NextFrame{};  // never resumed
            ADD_FAILURE() << "resumed after its owner was destroyed";
        }
    };
    auto object = engine_.CreateObject("B");
    auto& bomb = object->AddComponent<Bomb>();
    bomb.StartRoutine(bomb.Fuse(&object));
    runner_.RunFor(2.0);
    EXPECT_FALSE(object);
    EXPECT_EQ(engine_.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
