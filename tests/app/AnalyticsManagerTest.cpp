/*
 * Checks how the manager routes calls to services by the interfaces they implement. Start() runs
 * the manager, which adds and initialises its design-event service; tests then clear the backend
 * where the Initialize call would get in the way, make calls on the manager and compare what was
 * recorded.
 */
#include <gtest/gtest.h>

#include "client/app/analytics/AnalyticsManager.h"
#include "tests/app/HeadlessAppTest.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace Analytics;
using CxShared::BattleResult;

// Implements two interfaces, so a single registration has to be found under both. It writes to a
// journal owned by the test, because the manager takes the recorder itself by unique_ptr.
class TutorialRecorder final : public IEventTutorial, public IEventConsumeGem {
public:
    explicit TutorialRecorder(std::vector<std::string>& journal) : journal_(journal) {}
    void TutorialStep(int index, const std::string& key, StepType, std::int64_t diff) override {
        journal_.push_back("tutorial " + std::to_string(index) + " " + key + " " + std::to_string(diff));
    }
    void ConsumeGem(int amount) override { journal_.push_back("gem " + std::to_string(amount)); }

private:
    std::vector<std::string>& journal_;
};

class AnalyticsManagerTest : public HeadlessAppTest {
protected:
    // No frame is stepped between Spawn and the check, so a start that had to wait for anything
    // would fail here.
    void Start() {
        Engine::Future<void> run = engine_.Spawn(manager_.Run());
        ASSERT_TRUE(run.HasSucceeded()) << "the manager's start completes at once";
    }
    LocalAnalyticsBackend backend_;
    // Declared after backend_, which it is built from, so it is also destroyed before it.
    AnalyticsManager manager_{backend_};
};

TEST_F(AnalyticsManagerTest, RunRegistersTheDesignEventServiceAndInitialisesItOnce) {
    Start();
    EXPECT_EQ(backend_.Calls(),
              (std::vector<AnalyticsCall>{{"DesignEvents", "Initialize", "", std::nullopt}}));
    // The same single service appears in both the IInit and the IEventItemUsage list. An interface
    // without a service gives an empty list, or null from GetService.
    EXPECT_EQ(manager_.GetServiceList<IInit>().size(), 1u);
    EXPECT_EQ(manager_.GetServiceList<IEventItemUsage>().size(), 1u);
    EXPECT_TRUE(manager_.GetServiceList<IEventTutorial>().empty());
    EXPECT_NE(manager_.GetService<IEventItemUsage>(), nullptr);
    EXPECT_EQ(manager_.GetService<IEventSetRecording>(), nullptr);
}

TEST_F(AnalyticsManagerTest, ItemUsageSendsPickAndWinEventsOnly) {
    Start();
    backend_.Clear();
    // A null text means that the result must send nothing. For the others the event joins a word
    // for the result, the number and the item name, with value 1: InGame, 3 and "Cannon" give
    // "Pick:3:Cannon".
    const std::vector<std::pair<BattleResult, const char*>> cases = {
        {BattleResult::InGame, "Pick:3:Cannon"}, {BattleResult::Win, "Win:3:Cannon"},
        {BattleResult::Lose, nullptr},           {BattleResult::Draw, nullptr},
        {BattleResult::Desynch, nullptr},
    };
    for (const auto& [result, expected] : cases) {
        backend_.Clear();
        manager_.ItemUsage(3, "Cannon", result);
        if (expected) {
            EXPECT_EQ(backend_.Calls(),
                      (std::vector<AnalyticsCall>{{"DesignEvents", "NewDesignEvent", expected, 1.0f}}));
        } else {
            EXPECT_TRUE(backend_.Calls().empty()) << static_cast<int>(result);
        }
    }
}

TEST_F(AnalyticsManagerTest, CallsWithoutAServiceOfTheirInterfaceReachNothing) {
    Start();
    backend_.Clear();
    // The design-event service implements none of these interfaces, so each call finds no receiver
    // and returns quietly instead of throwing.
    manager_.TutorialStep(4, "A_Deck_Click", StepType::Dialog, 12);
    manager_.ConsumeGem(5);
    manager_.ConsumeCoin(5);
    manager_.SetRecording(true);
    EXPECT_TRUE(backend_.Calls().empty());
}

TEST_F(AnalyticsManagerTest, EveryServiceOfAnInterfaceIsCalledInRegistrationOrder) {
    std::vector<std::string> journal;
    // Registered before Start(), so the manager's run must also cope with a service that has
    // nothing to initialise.
    manager_.RegisterAnalyticsService(std::make_unique<TutorialRecorder>(journal));
    Start();
    manager_.TutorialStep(7, "A_Chest_Click", StepType::ActionClick, 3);
    manager_.ConsumeGem(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"tutorial 7 A_Chest_Click 3", "gem 40"}));
    EXPECT_EQ(manager_.GetServiceList<IInit>().size(), 1u) << "the recorder implements no IInit";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
