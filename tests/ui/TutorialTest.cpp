/*
 * Walks a player through tutorial steps and checks what each advance sets off. The step list and
 * the player's position sit in a shared cache; MoveNext raises the position, announces the new
 * step to listeners, saves it through a command when it is marked, and reports the step just
 * finished to analytics. The receiving ends are recorders: Reports keeps commands, heard_ keeps
 * announcements and StepAdapter keeps analytics records. A scene load repeats the announcement
 * without touching the position.
 */
#include "client/app/Command.h"
#include "client/app/CommandReportSink.h"
#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/analytics/SOAnalytic.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Testing {
namespace {

using CxShared::StepType;
using CxShared::TutorialStep;
using Utility::Cache::KCache;
using Subs = SOTutorialEventHandler::SubscriptionName;

class Reports final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& r) override {
        // A command is kept as its name and its JSON content, so saving step 2 reads
        // "UpdateTutorialStep 2". A question mark takes the place of a part that is absent.
        names.push_back(r.Name.value_or("?") + " " + r.JsonContent.value_or("?"));
    }
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override {}
    std::vector<std::string> names;
};

// Keeps the tutorial step records the collection hands it.
class StepAdapter final : public SOAnalytic {
public:
    std::string_view TypeName() const override { return "StepAdapter"; }
    void Step(const IAnalyticEvent::TutorialStepEvent& e) {
        steps.push_back(std::to_string(e.StepIndex) + " " + e.StepKey + " " +
                        std::to_string(e.DiffFromPreviousStep));
    }
    std::vector<std::string> steps;

protected:
    AnalyticHandlerMap CreateMethodMap(Engine::EngineLog& log) override {
        AnalyticHandlerMap map("StepAdapter", &log);
        // Events are matched to methods by name: "TutorialStep" is routed to Step, which receives
        // the typed event.
        map.Add("TutorialStep", *this, &StepAdapter::Step);
        return map;
    }
};

class TutorialTest : public UITest {
protected:
    TutorialTest() {
        Command::SetReportSink(&reports_);
        transition_ = &engine_.DataAssets().Add<SOSceneTransition>("Main");
        handler_ = &engine_.DataAssets().Add<SOTutorialEventHandler>("Main");
        handler_->SetSceneTransition(transition_);
        handler_->OnEnable(engine_);
        handler_->EventController.SubscribeToAll(
            KSystem::Events::EventController<std::string, TutorialStep>::ActionToAll(
                &heard_,
                [this](KSystem::Events::EventSender sender, const std::string& key, const TutorialStep&) {
                    // The suffix shows who sent the announcement. A scene load comes from the
                    // handler itself and gives "S2 (handler)", while MoveNext called with
                    // &reports_ gives the plain key.
                    heard_.push_back(key + (sender == handler_ ? " (handler)" : ""));
                }));
    }
    ~TutorialTest() override {
        handler_->OnDisable();
        // The sink is static state pointing into this fixture, so it is cleared before reports_ is
        // destroyed.
        Command::SetReportSink(nullptr);
    }
    // Steps "S0".."S<n-1>"; the listed indices are marked for saving.
    void Steps(int count, std::vector<int> saved = {}, int position = 0) {
        auto steps = std::make_shared<CxShared::TutorialSteps>();
        // The list is optional and must be created before steps can be pushed. With a count of 0
        // this leaves a list that exists but has no steps, which is not the same as no list.
        steps->steps.emplace();
        for (int i = 0; i < count; ++i) {
            TutorialStep s;
            // Index 1 carries the key of the last battle's intro in any list of two or more steps;
            // LastBattlePassed depends on where that key stands.
            s.stepKey = i == 1 ? std::string("D_Battle3_Intro") : "S" + std::to_string(i);
            s.stepType = StepType::Dialog;
            s.shouldSaved = std::find(saved.begin(), saved.end(), i) != saved.end();
            steps->steps->push_back(s);
        }
        KCache::TutorialSteps().SetValue(steps);
        KCache::OurProfile().Value()->currentTutorialStep = position;
    }

    Reports reports_;
    SOSceneTransition* transition_ = nullptr;
    SOTutorialEventHandler* handler_ = nullptr;
    std::vector<std::string> heard_;
};

TEST_F(TutorialTest, TheLastStepEndsTheTutorialAndIsSavedWhenMarked) {
    // Index 2 is the last of three steps, and reaching it already ends the tutorial: position 1 is
    // still inside, position 2 is not. The last step is therefore saved but not announced.
    Steps(3, {2}, 1);
    ASSERT_TRUE(handler_->IsInTutorial());
    EXPECT_EQ(handler_->GetNextStep()->stepKey, "S2");
    handler_->MoveNext(&reports_);
    EXPECT_EQ(handler_->CurrentTutStep(), 2);
    EXPECT_FALSE(handler_->IsInTutorial());
    EXPECT_EQ(handler_->GetNextStep(), nullptr);
    EXPECT_EQ(reports_.names, (std::vector<std::string>{"UpdateTutorialStep 2"}));
    EXPECT_TRUE(heard_.empty()) << "nothing is announced once the tutorial is over";
    EXPECT_TRUE(Logged("[KLOG Log][Tutorial] Move to: 2"));
    handler_->MoveNext(&reports_);
    EXPECT_EQ(handler_->CurrentTutStep(), 2) << "MoveNext outside the tutorial does nothing";
}

TEST_F(TutorialTest, MoveNextAnnouncesTheNewStepAndSavesOnlyMarkedSteps) {
    Steps(5, {2});
    handler_->MoveNext(&reports_);
    EXPECT_EQ(heard_, (std::vector<std::string>{"D_Battle3_Intro"}));
    EXPECT_TRUE(reports_.names.empty());
    handler_->MoveNext(&reports_);
    EXPECT_EQ(heard_.back(), "S2");
    EXPECT_EQ(reports_.names, (std::vector<std::string>{"UpdateTutorialStep 2"}));
    // A failing listener does not stop the advance.
    handler_->EventController.SubscribeToAll(
        KSystem::Events::EventController<std::string, TutorialStep>::ActionToAll(
            &reports_, [](KSystem::Events::EventSender, const std::string&, const TutorialStep&) {
                throw std::runtime_error("listener failed");
            }));
    EXPECT_NO_THROW(handler_->MoveNext(&reports_));
    EXPECT_EQ(handler_->CurrentTutStep(), 3);
    EXPECT_TRUE(Logged("listener failed") ||
                std::any_of(engineLog_.begin(), engineLog_.end(), [](const std::string& l) {
                    return l.find("listener failed") != std::string::npos;
                }));
}

TEST_F(TutorialTest, ASceneLoadAnnouncesTheWaitingStepAgainWithoutAdvancing) {
    Steps(4, {}, 2);
    transition_->OnLoaded.Invoke(SceneName::MenuScene);
    EXPECT_EQ(heard_, (std::vector<std::string>{"S2 (handler)"}));
    EXPECT_EQ(handler_->CurrentTutStep(), 2);
}

TEST_F(TutorialTest, EachFinishedStepIsReportedWithTheWholeSecondsSinceThePreviousOne) {
    Analytics::LocalAnalyticsBackend backend;
    SOAnalyticCollection collection;
    StepAdapter adapter;
    collection.SetAnalyticsList(std::vector<SOAnalytic*>{&adapter});
    ASSERT_TRUE(engine_.Spawn(collection.Activate(engine_, Analytics::AnalyticsClients::Local(backend, {})))
                    .HasSucceeded());
    handler_->SetAnalyticCollection(&collection);
    Steps(6);
    // The second that passes before OnEnable is not counted. If it were, the first gap would be
    // 1.4 s and be reported as 1 instead of 0.
    runner_.RunFor(1.0);
    handler_->OnEnable(engine_);  // the clock starts here
    runner_.RunFor(0.4);
    handler_->MoveNext(nullptr);
    runner_.RunFor(2.5);
    handler_->MoveNext(nullptr);
    runner_.RunFor(3.6);
    handler_->MoveNext(nullptr);
    runner_.Step();
    // Each gap runs from the previous finish and not from the start of the clock: step 1 ends 2.9
    // s after the start, which would round to 3, but is reported as 2.
    EXPECT_EQ(adapter.steps, (std::vector<std::string>{"0 S0 0", "1 D_Battle3_Intro 2", "2 S2 4"}))
        << "2.5 s rounds to 2 (halves to even), 3.6 s to 4";
    // The collection and the adapter are locals and die with this test body, while handler_ is
    // still used by the fixture's destructor, so it has to let go of the collection first.
    engine_.Spawn(collection.Deactivate(engine_));
    handler_->SetAnalyticCollection(nullptr);
}

TEST_F(TutorialTest, KeysCastToTheirNamesAndTheLastBattleIsPassedAfterItsIntro) {
    EXPECT_EQ(SOTutorialEventHandler::CastToSubsName("A_Chest_Click"), Subs::A_Chest_Click);
    EXPECT_EQ(SOTutorialEventHandler::CastToSubsName("R_Tutorial_Completed"), Subs::R_Tutorial_Completed);
    EXPECT_EQ(SOTutorialEventHandler::CastToSubsName("a_chest_click"), Subs::None) << "case-sensitive";
    EXPECT_EQ(SOTutorialEventHandler::CastToSubsName("Nothing"), Subs::None);
    EXPECT_EQ(SOTutorialEventHandler::GetLocKey("A_AskName"), "Tutorial/A_AskName");
    Steps(4, {}, 1);  // D_Battle3_Intro is step 1
    // Passed means strictly beyond the intro: position 1 equals its index and does not count,
    // position 2 does.
    EXPECT_FALSE(handler_->LastBattlePassed());
    KCache::OurProfile().Value()->currentTutorialStep = 2;
    EXPECT_TRUE(handler_->LastBattlePassed());
    Steps(0);
    EXPECT_FALSE(handler_->IsInTutorial()) << "an empty list is no tutorial";
    EXPECT_TRUE(handler_->LastBattlePassed()) << "no intro step: passed everywhere";
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing
