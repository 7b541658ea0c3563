/*
 * Checks that reporting an action marks the player's matching daily tasks, sends one command for
 * each and completes the streak when no task is left open. The fixture replaces the command sink
 * with a recorder, puts the player after the tutorial and counts profile change notices. Each test
 * fills the cached profile through Tasks, calls the static Report, then reads the commands and the
 * profile back. The sink and the profile are reached through static access, so the fixture
 * detaches its recorder when it goes.
 */
#include "client/ui/daily/DailyTaskListener.h"

#include "client/app/Command.h"
#include "client/app/CommandReportSink.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Testing {
namespace {

using CxShared::DailyTaskState;
using CxShared::DailyTaskType;
using Utility::Cache::KCache;

// Keeps each single command as its name and JSON content in sending order, with "?" for an absent
// part. Batches are dropped, so commands sent that way would be missing from the expected list.
class SentCommands final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& r) override {
        sent.push_back(r.Name.value_or("?") + " " + r.JsonContent.value_or("?"));
    }
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override {}
    std::vector<std::string> sent;
};

class DailyTaskListenerTest : public UITest {
protected:
    DailyTaskListenerTest() {
        Command::SetReportSink(&commands_);
        transition_ = &engine_.DataAssets().Add<SOSceneTransition>("Main");
        tutorial_ = &engine_.DataAssets().Add<SOTutorialEventHandler>("Main");
        tutorial_->SetSceneTransition(transition_);
        RegisterDailyTaskListenerTemplate(engine_);
        // Three tutorial steps, the player past the last one: the tutorial is over.
        auto steps = std::make_shared<CxShared::TutorialSteps>();
        steps->steps.emplace(3);
        KCache::TutorialSteps().SetValue(steps);
        // Step 2 of these three counts as finished, while step 1, used in the last test, is still
        // inside the tutorial.
        Profile().currentTutorialStep = 2;
        KCache::OurProfile().OnChanged.Subscribe([this] { ++updates_; });
    }
    // The sink points at a member of this fixture. This body runs before the members are
    // destroyed, so the pointer is cleared while the recorder still exists.
    ~DailyTaskListenerTest() override { Command::SetReportSink(nullptr); }

    static CxShared::PlayerProfile& Profile() { return *KCache::OurProfile().Value(); }
    static void Tasks(std::vector<std::pair<DailyTaskType, DailyTaskState>> tasks) {
        // A new panel replaces the earlier one. It is written straight into the profile without a
        // change notice, so updates_ counts just what Report causes.
        auto& panel = Profile().dailyTaskPanelData.emplace();
        panel.dailyTasks.emplace();
        for (auto [type, state] : tasks) {
            CxShared::ProfileDailyTaskData task;
            task.taskType = type;
            task.state = state;
            panel.dailyTasks->push_back(task);
        }
        panel.dailyTaskStreak = 0;
    }
    static DailyTaskState State(std::size_t i) {
        // Needs a panel filled by Tasks and an index within its list; neither optional is checked
        // here. The index is the task's place in the list given to Tasks.
        return (*Profile().dailyTaskPanelData->dailyTasks)[i].state;
    }

    SentCommands commands_;
    SOSceneTransition* transition_ = nullptr;
    SOTutorialEventHandler* tutorial_ = nullptr;
    int updates_ = 0;
};

TEST_F(DailyTaskListenerTest, MarksEveryTaskOfTheTypeAndCompletesTheStreak) {
    Tasks({{DailyTaskType::UseEmote, DailyTaskState::TaskNotCompleted},
           {DailyTaskType::WinBattle, DailyTaskState::Claimed},
           {DailyTaskType::UseEmote, DailyTaskState::TaskNotCompleted}});
    DailyTaskListener::Report(DailyTaskType::UseEmote);

    // The number in each command is the task's place in the list. Index 1 is another type, so the
    // commands carry 0 and 2.
    EXPECT_EQ(commands_.sent, (std::vector<std::string>{"SetTheTaskAsDone 0", "SetTheTaskAsDone 2"}));
    EXPECT_EQ(State(0), DailyTaskState::Claimable);
    EXPECT_EQ(State(1), DailyTaskState::Claimed);
    EXPECT_EQ(State(2), DailyTaskState::Claimable);
    EXPECT_EQ(Profile().dailyTaskPanelData->dailyTaskStreak, 1);  // no task left not completed
    // One change notice for each task that was marked, not one for the whole report.
    EXPECT_EQ(updates_, 2);
    // The test creates no listener itself: after the static Report an instance exists, and it
    // holds the tutorial handler that the fixture registered.
    ASSERT_NE(DailyTaskListener::_(), nullptr);
    EXPECT_EQ(DailyTaskListener::_()->tutorialHandler, tutorial_);
}

TEST_F(DailyTaskListenerTest, ATaskAlreadyDoneIsSentAgainAndStaysAsItWas) {
    Tasks({{DailyTaskType::OpenChest, DailyTaskState::Claimable},
           {DailyTaskType::OpenChest, DailyTaskState::Claimed},
           {DailyTaskType::DeployShip, DailyTaskState::TaskNotCompleted}});
    DailyTaskListener::Report(DailyTaskType::OpenChest);

    // A command goes out for each task of the type whatever its state, but a Claimable or Claimed
    // state is not changed. The open DeployShip task keeps the streak at 0.
    EXPECT_EQ(commands_.sent, (std::vector<std::string>{"SetTheTaskAsDone 0", "SetTheTaskAsDone 1"}));
    EXPECT_EQ(State(0), DailyTaskState::Claimable);
    EXPECT_EQ(State(1), DailyTaskState::Claimed);
    EXPECT_EQ(State(2), DailyTaskState::TaskNotCompleted);
    EXPECT_EQ(Profile().dailyTaskPanelData->dailyTaskStreak, 0);
}

TEST_F(DailyTaskListenerTest, NothingCountsDuringTheTutorialOrWithoutTasks) {
    Tasks({{DailyTaskType::StartBattle, DailyTaskState::TaskNotCompleted}});
    Profile().currentTutorialStep = 1;
    DailyTaskListener::Report(DailyTaskType::StartBattle);
    EXPECT_TRUE(commands_.sent.empty());
    EXPECT_EQ(State(0), DailyTaskState::TaskNotCompleted);

    // The tutorial is over again, so the missing panel is now the one reason for nothing to be
    // sent.
    Profile().currentTutorialStep = 2;
    Profile().dailyTaskPanelData.reset();
    DailyTaskListener::Report(DailyTaskType::StartBattle);
    EXPECT_TRUE(commands_.sent.empty());
    EXPECT_EQ(updates_, 0);
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing
