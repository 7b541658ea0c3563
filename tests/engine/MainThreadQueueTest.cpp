/*
 * Checks how work from other threads reaches the main thread. Post stores an action, and the next
 * frame runs the stored batch on the thread that calls Step. Actions posted while a batch runs
 * wait for the following frame, and one that throws does not stop the others. Log messages from
 * worker threads take the same kind of detour before their subscribers hear of them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

TEST_F(EngineTest, ActionsFromOtherThreadsRunOnTheMainThreadInPostingOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // Needs no lock, because the actions that fill it run inside Step on this thread.
    std::vector<std::pair<int, int>> ran;  // touched on the main thread only
    std::atomic<int> offMain{0};
    const auto mainId = std::this_thread::get_id();
    {
        // A jthread joins when it is destroyed, so the end of this block guarantees that all 2000
        // actions are posted before the checks begin.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value, since the loop goes on changing t while the
            // threads run.
            threads.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    engine_.MainThread().Post([&, t, i] {
                        if (std::this_thread::get_id() != mainId)
                            ++offMain;
                        ran.emplace_back(t, i);
                    });
                }
            });
        }
    }
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame drains the queue";
    runner_.Step();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(offMain.load(), 0);
    // Threads may interleave freely, so order is checked per thread: each one's numbers must come
    // as 0, 1, 2 and so on.
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : ran)
        EXPECT_EQ(i, next[t]++) << "thread " << t << " out of order";
}

TEST_F(EngineTest, AnActionPostedByAnActionWaitsForTheNextFrame) {
    engine_.MainThread().Post([&] {
        journal_.push_back("first");
        engine_.MainThread().Post([&] { journal_.push_back("second"); });
    });
    runner_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"first"}));
    runner_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EngineTest, AThrowingActionIsLoggedAndTheBatchGoesOn) {
    std::vector<std::string> logged;
    engine_.Log().MessageReceived.Subscribe(
        [&](std::string_view m, std::string_view, LogType) { logged.emplace_back(m); });
    engine_.MainThread().Post([] { throw std::runtime_error("bad frame"); });
    engine_.MainThread().Post([&] { journal_.push_back("after"); });
    // An empty action is turned away at the call, so it adds nothing to the log counted below.
    EXPECT_FALSE(engine_.MainThread().Post(nullptr));
    runner_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"after"}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("bad frame"), std::string::npos);
}

TEST(MainThreadQueueClosing, AClosedQueueRefusesAndDropsActions) {
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([&] { ++ran; });
    queue.Close();
    EXPECT_FALSE(queue.Post([&] { ++ran; }));
    // Drain returns how many actions it ran. Close has dropped the one posted before it, so that
    // is 0.
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(ran, 0);
}

TEST_F(EngineTest, LogMessagesFromOtherThreadsAreRaisedOnTheMainThread) {
    std::vector<std::pair<std::string, bool>> seen;
    const auto mainId = std::this_thread::get_id();
    engine_.Log().MessageReceived.Subscribe([&](std::string_view m, std::string_view, LogType) {
        // The view is copied into a string because the list is read after the callback has
        // returned.
        seen.emplace_back(std::string(m), std::this_thread::get_id() == mainId);
    });
    // The join makes sure the message has been sent before the next line checks that nobody has
    // heard it yet.
    std::jthread([&] { engine_.Log().Warning("from a worker"); }).join();
    EXPECT_TRUE(seen.empty());
    runner_.Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "from a worker");
    EXPECT_TRUE(seen[0].second);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
