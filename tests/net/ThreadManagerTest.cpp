// Handing work from other threads to the main thread: order across threads, actions queued by
// actions, a failing action, Shutdown dropping what was handed over before it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "client/net/ThreadManager.h"
#include "engine/core/HeadlessRunner.h"

namespace Korvane::CxClient {
namespace {

class ThreadManagerTest : public ::testing::Test {
protected:
    ThreadManagerTest() {
        auto root = runner.Engine().CreateObject("GameController");
        manager = &root->AddComponent<ThreadManager>();
        runner.Engine().Log().MessageReceived.Subscribe(
            [this](std::string_view m, std::string_view, Engine::LogType) { log.emplace_back(m); });
    }
    Engine::HeadlessRunner runner;
    ThreadManager* manager = nullptr;
    std::vector<int> ran;
    std::vector<std::string> log;
};

TEST_F(ThreadManagerTest, ActionsFromSeveralThreadsRunInQueueOrderInOneFrame) {
    std::thread([&] { ThreadManager::ExecuteOnMainThread([&] { ran.push_back(1); }); }).join();
    std::thread([&] { ThreadManager::ExecuteOnMainThread([&] { ran.push_back(2); }); }).join();
    ThreadManager::ExecuteOnMainThread([&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty());  // never run by the caller
    runner.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThreadManagerTest, AnActionQueuedByAnActionRunsAtTheNextFrame) {
    ThreadManager::ExecuteOnMainThread([&] {
        ran.push_back(1);
        ThreadManager::ExecuteOnMainThread([&] { ran.push_back(2); });
    });
    runner.Step();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    runner.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// A failing action is reported and the actions behind it in the batch still run: one faulty frame
// handler must not drop the frames received after it.
TEST_F(ThreadManagerTest, AFailingActionDoesNotDropTheOnesBehindIt) {
    ThreadManager::ExecuteOnMainThread([&] { ran.push_back(1); });
    ThreadManager::ExecuteOnMainThread([] { throw std::runtime_error("handler failed"); });
    ThreadManager::ExecuteOnMainThread([&] { ran.push_back(3); });
    runner.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    runner.Step();  // the engine log raises its messages on the main thread
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("handler failed"), std::string::npos) << log.front();
}

TEST_F(ThreadManagerTest, ShutdownDropsWhatWasHandedOverBeforeIt) {
    ThreadManager::ExecuteOnMainThread([&] { ran.push_back(1); });
    std::thread([&] { ThreadManager::ExecuteOnMainThread([&] { ran.push_back(2); }); }).join();
    manager->Shutdown();
    ThreadManager::ExecuteOnMainThread([&] { ran.push_back(3); });
    runner.Step();
    EXPECT_EQ(ran, (std::vector<int>{3}));
}

TEST_F(ThreadManagerTest, AnEmptyActionIsLoggedNotQueued) {
    std::thread([] { ThreadManager::ExecuteOnMainThread({}); }).join();
    runner.Step();
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"No action to execute on main thread!"}));
}

TEST_F(ThreadManagerTest, NothingRunsWithoutABoundEngine) {
    ThreadManager::ExecuteOnMainThread([&] { ran.push_back(1); });
    runner.Engine().DestroyImmediate(manager);  // unbinds
    ThreadManager::ExecuteOnMainThread([&] { ran.push_back(2); });
    runner.Step();
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

}  // namespace
}  // namespace Korvane::CxClient
