/*
 * Exercises coroutine tasks on the engine: how they wait, hand on results and failures, get
 * canceled, and end with their owner or the engine. Small coroutines do the work; the tests start
 * them with Spawn or a component's StartTask, keep the returned Future, step frames through the
 * runner, then look at the Future or the journal. Delays follow the engine's clock, so long waits
 * cost no real time; the background test alone depends on a real thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

// The coroutine keeps the engine as a reference, so the engine must outlive every resumption.
Task<int> AddLater(GameEngine& engine, int a, int b, double seconds) {
    co_await engine.Delay(seconds);
    co_return a + b;
}

// Each result feeds the next call: 1 + 2 gives 3 after a second, then 3 + 10 gives 13 half a
// second later.
Task<int> Chain(GameEngine& engine, std::vector<std::string>* journal) {
    journal->push_back("chain begins");
    const int first = co_await AddLater(engine, 1, 2, 1.0);
    journal->push_back("first " + std::to_string(first));
    const int second = co_await AddLater(engine, first, 10, 0.5);
    journal->push_back("second " + std::to_string(second));
    co_return second;
}

Task<void> Fail(GameEngine& engine) {
    // Waiting a frame first makes the throw happen in a later step, after Spawn has returned its
    // Future.
    co_await engine.NextFrameAsync();
    throw std::runtime_error("service failed");
}

Task<std::string> Recover(GameEngine& engine) {
    try {
        // The exception leaves Fail's coroutine and is thrown again out of this co_await, so an
        // ordinary catch handles it.
        co_await Fail(engine);
    } catch (const std::exception& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "not reached";
}

TEST_F(EngineTest, TasksAwaitEachOtherAndResumeOnTheMainThreadByTheClock) {
    Future<int> result = engine_.Spawn(Chain(engine_, &journal_));
    EXPECT_EQ(journal_, (std::vector<std::string>{"chain begins"})) << "a spawned task starts at once";
    EXPECT_FALSE(result.IsDone());
    // Slightly over a second, so the first delay is surely due while the second still has most of
    // its 0.5 to go.
    runner_.RunFor(1.01);
    EXPECT_EQ(journal_.size(), 2u);
    runner_.RunFor(0.5);
    ASSERT_TRUE(result.IsDone());
    EXPECT_EQ(result.Result(), 13);
    EXPECT_EQ(journal_.back(), "second 13");
    EXPECT_EQ(engine_.Tasks().RunningCount(), 0u);
}

TEST_F(EngineTest, FailuresPropagateToTheAwaiterAndToTheFuture) {
    Future<std::string> recovered = engine_.Spawn(Recover(engine_));
    std::vector<std::string> logged;
    engine_.Log().MessageReceived.Subscribe(
        [&](std::string_view m, std::string_view, LogType) { logged.emplace_back(m); });
    Future<void> failed = engine_.Spawn(Fail(engine_));
    // Both tasks fail during these frames with the log already subscribed, so the single line
    // expected below also shows that the failure caught in Recover is not logged.
    runner_.Step(2);
    EXPECT_EQ(recovered.Result(), "caught: service failed");
    ASSERT_TRUE(failed.HasFailed());
    EXPECT_EQ(failed.ErrorMessage(), "service failed");
    EXPECT_THROW(failed.Result(), std::runtime_error);
    ASSERT_EQ(logged.size(), 1u) << "an escaped failure of a spawned task is logged once";
    EXPECT_NE(logged[0].find("service failed"), std::string::npos);
}

// The Future is taken by value: the coroutine's own copy outlives the temporary that GetFuture
// returns to the caller.
Task<std::string> AskDialog(Future<std::string> answer, std::vector<std::string>* journal) {
    journal->push_back("dialog shown");
    std::string choice = co_await answer;
    journal->push_back("answered " + choice);
    co_return choice;
}

TEST_F(EngineTest, APromiseResumesItsAwaitersAtTheNextFrame) {
    Promise<std::string> button(engine_);
    Future<std::string> first = engine_.Spawn(AskDialog(button.GetFuture(), &journal_));
    Future<std::string> second = engine_.Spawn(AskDialog(button.GetFuture(), &journal_));
    // Several frames without an answer must leave both dialogs waiting, with one "dialog shown"
    // each in the journal.
    runner_.Step(3);
    EXPECT_EQ(journal_.size(), 2u);
    EXPECT_TRUE(button.SetResult(std::string("retry")));
    EXPECT_FALSE(button.SetResult(std::string("again"))) << "the first completion wins";
    EXPECT_EQ(journal_.size(), 2u) << "never resumed inside the call that completed it";
    runner_.Step();
    EXPECT_EQ(first.Result(), "retry");
    EXPECT_EQ(second.Result(), "retry");
}

Task<void> WaitWithToken(GameEngine& engine, CancellationToken token, std::vector<std::string>* journal) {
    try {
        // Cancellation surfaces as an exception at this co_await, so "slept" is written only if
        // the full 60 seconds pass.
        co_await engine.Delay(60.0, token);
        journal->push_back("slept");
    } catch (const OperationCanceledError&) {
        // The cast drops the fraction, so a wake-up on any frame from 5.0 up to 6 seconds reads
        // "canceled at 5".
        journal->push_back("canceled at " +
                           std::to_string(static_cast<int>(engine.Time().RealtimeSinceStartup())));
    }
}

TEST_F(EngineTest, ACancellationTimeOutEndsAWaitOnTheEngineClock) {
    CancellationSource timeout(engine_, 5.0);
    engine_.Spawn(WaitWithToken(engine_, timeout.Token(), &journal_));
    runner_.RunFor(4.9);
    EXPECT_TRUE(journal_.empty());
    // The total is now 5.1 seconds, past the timeout but far short of the 60-second delay, so only
    // the token can have ended the wait.
    runner_.RunFor(0.2);
    EXPECT_TRUE(timeout.IsCancellationRequested());
    EXPECT_EQ(journal_, (std::vector<std::string>{"canceled at 5"}));
}

Task<int> WaitForAnswer(Future<int> answer, CancellationToken token) {
    co_return co_await answer.WaitAsync(token);
}

TEST_F(EngineTest, WaitAsyncGivesUpOnTheTokenOrTakesTheAnswer) {
    Promise<int> slow(engine_);
    CancellationSource source(engine_);
    // The OperationCanceledError is not caught in WaitForAnswer, and the Future then reports
    // canceled.
    Future<int> gaveUp = engine_.Spawn(WaitForAnswer(slow.GetFuture(), source.Token()));
    Promise<int> quick(engine_);
    CancellationSource unused(engine_);
    Future<int> answered = engine_.Spawn(WaitForAnswer(quick.GetFuture(), unused.Token()));
    runner_.Step();
    // One wait is canceled and the other answered between the same two frames, which shows that
    // neither outcome disturbs the other.
    source.Cancel();
    quick.SetResult(42);
    runner_.Step();
    EXPECT_TRUE(gaveUp.IsCanceled());
    EXPECT_EQ(answered.Result(), 42);
    slow.SetResult(1);  // too late, and harmless
    runner_.Step();
}

TEST_F(EngineTest, ATaskOwnedByAComponentStopsWithIt) {
    struct Service : Component {
        Task<void> Run(bool* finished) {
            co_await GetEngine().Delay(10.0);
            *finished = true;  // `this` would be gone: must never run
        }
    };
    auto object = engine_.CreateObject("Service");
    auto& service = object->AddComponent<Service>();
    bool finished = false;
    // StartTask ties the task to the component, unlike Spawn, which knows no owner.
    Future<void> run = service.StartTask(service.Run(&finished));
    runner_.RunFor(1.0);
    engine_.DestroyImmediate(object);
    // Runs well past the 10-second delay: a task that had survived its component would resume here
    // and set the flag.
    runner_.RunFor(20.0);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(run.IsCanceled());
    EXPECT_EQ(engine_.Tasks().RunningCount(), 0u);
}

TEST_F(EngineTest, ATaskThatDestroysItsOwnerFinishesItsSliceSafely) {
    struct Service : Component {
        Task<void> Run(int* steps) {
            co_await GetEngine().NextFrameAsync();
            ++*steps;
            // Destroys the object whose component is running this very coroutine, so `this` must
            // stay valid until the next suspension.
            GetEngine().DestroyImmediate(&GetGameObject());
            ++*steps;  // still inside the slice: the memory is kept until the frame ends
            co_await GetEngine().NextFrameAsync();
            ++*steps;  // never
        }
    };
    auto object = engine_.CreateObject("Service");
    auto& service = object->AddComponent<Service>();
    int steps = 0;
    Future<void> run = service.StartTask(service.Run(&steps));
    runner_.Step(3);
    // One increment before the destruction and one after it; the third lies behind a wait that is
    // never resumed.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(run.IsCanceled());
}

Task<int> Background(GameEngine& engine, std::thread::id* workerThread) {
    // The lambda runs on the worker and writes through the pointer, so the pointed-to id must live
    // until the work is done; the test reads it only after the result has arrived.
    const int value = co_await engine.RunInBackground([workerThread] {
        *workerThread = std::this_thread::get_id();
        return 6 * 7;
    });
    EXPECT_EQ(std::this_thread::get_id(), engine.MainThread().MainThreadId());
    co_return value;
}

TEST_F(EngineTest, BackgroundWorkRunsOnAWorkerAndResumesOnTheMainThread) {
    std::thread::id worker;
    Future<int> result = engine_.Spawn(Background(engine_, &worker));
    // The worker is a real thread: step until it has reported back (bounded, not timed).
    for (int i = 0; i < 20000 && !result.IsDone(); ++i) {
        runner_.Step();
        // Gives the worker real time to finish; all 20000 rounds together allow at least 4
        // seconds.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(result.IsDone());
    EXPECT_EQ(result.Result(), 42);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(TaskShutdown, TasksStillWaitingWhenTheEngineGoesAreDestroyedCleanly) {
    Future<int> pending;
    // The runner lives only inside this lambda, so the engine is destroyed on return while the
    // Promise and `pending` live on outside.
    Promise<int> never = [&] {
        HeadlessRunner runner;
        Promise<int> p(runner.Engine());
        pending = runner.Engine().Spawn(AddLater(runner.Engine(), 1, 1, 100.0));
        // Its promise is never completed while the engine exists, so this task is still waiting at
        // shutdown, as is the 100-second delay.
        runner.Engine().Spawn(WaitForAnswer(p.GetFuture(), {}));
        runner.Step();
        return p;
    }();
    // The engine is gone: its tasks were destroyed (no leak under the sanitizer) and say so.
    EXPECT_TRUE(pending.IsCanceled());
    // Completing the promise must still work with both the engine and the waiting task gone.
    EXPECT_TRUE(never.SetResult(5));
}

}  // namespace
}  // namespace Korvane::Engine::Testing
