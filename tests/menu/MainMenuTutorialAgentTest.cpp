// The main menu's tutorial agent: crew lines, tap hints that press the real buttons, the name
// request, saved-only steps, and its place on the tutorial bus.

#include <memory>
#include <string>
#include <vector>

#include "client/app/Command.h"
#include "client/app/CommandReportSink.h"
#include "client/app/cache/KCache.h"
#include "client/menu/chests/ChestPanel.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/menu/tutorial/MainMenuTutorialAgent.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/Pointers.h"
#include "client/ui/screens/UIComponent.h"
#include "tests/menu/MenuTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::StepType;
using UI::DialogCrew;
using UI::PointerSinglePoint;
using Utility::Cache::KCache;

// Flattens each single report into one "name content status" string, such as "UpdateTutorialStep 1
// 4", so a test can compare whole reports in order with one vector comparison.
class Reports final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& r) override {
        // A report without a name or content still leaves an entry, with "?" in that place. The
        // client status is written as its plain integer.
        sent.push_back(r.Name.value_or("?") + " " + r.JsonContent.value_or("?") + " " +
                       std::to_string(static_cast<int>(r.ClientStatus)));
    }
    // Batches are dropped, so `sent` shows only commands reported one at a time.
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override {}
    std::vector<std::string> sent;
};

// Counts profile requests and swallows the other two kinds, so a test can tell that the agent
// asked for the profile exactly once.
struct ProfileRequests final : IRewardRequests {
    void SendConsumeReward(const CxShared::UnconsumedReward&) override {}
    void SendOpenChest(const CxShared::GiveRewardsRequest&) override {}
    void SendGetProfile() override { ++profiles; }
    int profiles = 0;
};

// Stands in for the deck editor: a test sets `open`, and `Exists` repeats it to the agent.
class DeckEditorProbe final : public IScreenPresence {
public:
    bool Exists() override { return open; }
    bool open = false;
};

// Marks the opened player-name screen.
class NameScreen : public Engine::Component {};

// Short form of a tutorial step for the lists in the tests; `Steps` turns it into the real type.
// `saved` is false unless a test says otherwise.
struct Step {
    StepType type;
    std::string key;
    bool saved = false;
};

class MainMenuTutorialAgentTest : public MenuSceneTest {
protected:
    MainMenuTutorialAgentTest() {
        // Step keys are looked up with "Tutorial/" in front: step "D_Welcome_01" shows the term
        // "Tutorial/D_Welcome_01". A step such as "D_Later" has no term here, so tests check only
        // that its dialog is up, not its text.
        presentation_.Texts().LoadTable(R"({"code": "xx", "name": "Test", "terms": {
            "Tutorial/D_Welcome_01": "Welcome aboard", "Tutorial/D_Second": "Here is your first chest"}})");
        presentation_.Texts().SetLanguage("xx");
        Command::SetReportSink(&reports_);
        SetRewardRequests(requests_);
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        engine_.Templates().Register("Screens/PlayerName", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>().Stretch();
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<UIComponent>();
            // The marker lets a test find the opened screen by type, without a pointer to the
            // instance.
            root.AddComponent<NameScreen>();
        });
        Start();
        tutorial_->OnEnable(engine_);
    }
    // The destructor body runs before the members are destroyed, so the sink is taken away while
    // `reports_` still exists. Left registered, `Command` would keep a pointer to a dead object
    // into the next test.
    ~MainMenuTutorialAgentTest() override {
        tutorial_->OnDisable();
        SetRewardRequests(nullptr);
        Command::SetReportSink(nullptr);
    }

    // Replaces the whole step list and puts the player at `position`, an index counted from 0.
    // With two steps, position 1 is the closing "End" step, which the tests use for a finished
    // tutorial.
    void Steps(const std::vector<Step>& list, int position) {
        auto steps = std::make_shared<CxShared::TutorialSteps>();
        // The list is optional and starts out empty of a value; it must be created before anything
        // is pushed into it.
        steps->steps.emplace();
        for (const Step& s : list) {
            CxShared::TutorialStep t;
            t.stepType = s.type;
            t.stepKey = s.key;
            // Every step gets the same pose, which the first dialog test compares with the crew
            // sprite.
            t.stepPos = CxShared::DialogCrewPos::Advice;
            t.shouldSaved = s.saved;
            steps->steps->push_back(t);
        }
        KCache::TutorialSteps().SetValue(steps);
        Profile().currentTutorialStep = position;
    }

    // Makes a button that counts its clicks into `presses`. The counter is captured by reference,
    // so it must live at least as long as the button can be clicked: use a fixture member or a
    // local of the test.
    Engine::Button& MenuButton(const std::string& name, int& presses) {
        auto object = engine_.CreateObject(name, canvas_.Get());
        // The deck test compares the hint's click area with this size, so it must not be zero.
        object->AddComponent<Engine::RectTransform>().SetSizeDelta({120, 60});
        auto& button = object->AddComponent<Engine::Button>();
        button.OnClick.Subscribe([&presses] { ++presses; });
        return button;
    }

    // The agent, shown; the current step announced as a scene load does.
    MainMenuTutorialAgent& Agent(bool announce = true) {
        auto object = engine_.CreateObject("TutorialAgent");
        // The object stays inactive until every field below is set. Otherwise the agent would be
        // shown, and could subscribe, before it had its handler and buttons.
        object->SetActive(false);
        auto& agent = object->AddComponent<MainMenuTutorialAgent>();
        agent.tutorialHandler = tutorial_;
        agent.chest1Button = &MenuButton("Chest1", chestPresses_);
        agent.deckButton = &MenuButton("Deck", deckPresses_);
        agent.findRivalButton = &MenuButton("Battle", battlePresses_);
        agent.playerNameDialog = UIComponent::LoadTemplate(engine_, "Screens/PlayerName");
        agent.deckEditor = &deckEditor_;
        object->SetActive(true);
        // Pass false to get an agent that is shown but has been told of no step, for tests that
        // announce the step themselves.
        if (announce)
            tutorial_->SceneTransitionController_OnSceneChanged(SceneName::MenuScene);
        return agent;
    }

    bool CrewShown() { return manager_->IsElementActivated<DialogCrew>(); }
    bool PointerShown() { return manager_->IsElementActivated<PointerSinglePoint>(); }
    DialogCrew& Crew() { return *manager_->GetElement<DialogCrew>(true); }
    PointerSinglePoint& Pointer() { return *manager_->GetElement<PointerSinglePoint>(true); }
    // Clicks the dialog's overlay the way a player would. The step number has moved on when this
    // returns, but the next line or hint needs at least one more frame, so callers step the runner
    // before looking at the screen.
    void TapCrew() {
        runner_.RunFor(0.6);  // past the dialog's tap lock
        Crew().Overlay()->OnClick.Invoke();
    }

    Reports reports_;
    // Shared with the global request slot, so the test can still read the count after handing the
    // object over.
    std::shared_ptr<ProfileRequests> requests_ = std::make_shared<ProfileRequests>();
    DeckEditorProbe deckEditor_;
    int chestPresses_ = 0, deckPresses_ = 0, battlePresses_ = 0;
};

// Walks steps 0 to 3: two lines, then a chest hint, then another line. Each tap or press moves
// exactly one step, and dialog and pointer replace one another.
TEST_F(MainMenuTutorialAgentTest, DialogLinesFollowOneAnotherAndAnActionStepClosesTheDialogForItsHint) {
    Steps({{StepType::Dialog, "D_Welcome_01"},
           {StepType::Dialog, "D_Second"},
           {StepType::ActionClick, "A_Chest_Click"},
           {StepType::Dialog, "D_Later"},
           {StepType::None, "End"}},
          0);
    Agent();
    EXPECT_FALSE(CrewShown()) << "the agent acts at the end of the frame";
    runner_.Step();
    ASSERT_TRUE(CrewShown());
    EXPECT_EQ(Crew().DialogTextGraphic()->Text(), "Welcome aboard");
    EXPECT_EQ(Crew().CrewImage()->GetSprite(), Crew().PoseSprite(CxShared::DialogCrewPos::Advice));

    TapCrew();
    EXPECT_EQ(tutorial_->CurrentTutStep(), 1);
    runner_.Step();
    EXPECT_TRUE(CrewShown()) << "the next line replaces the text";
    EXPECT_EQ(Crew().DialogTextGraphic()->Text(), "Here is your first chest");

    TapCrew();
    EXPECT_EQ(tutorial_->CurrentTutStep(), 2);
    // Long enough for the dialog's exit animation to end and the pointer to appear.
    runner_.RunFor(2.0);
    EXPECT_FALSE(CrewShown()) << "closed with its exit animation";
    ASSERT_TRUE(PointerShown());
    // Showing the hint must not press the button by itself.
    EXPECT_EQ(chestPresses_, 0);

    // The click goes to the pointer's own catcher, not to the chest button; the agent has to pass
    // it on.
    Pointer().ClickButton()->OnClick.Invoke();
    EXPECT_EQ(chestPresses_, 1) << "the real chest button is pressed";
    EXPECT_EQ(tutorial_->CurrentTutStep(), 3);
    runner_.RunFor(1.0);
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(CrewShown()) << "the next announced step is played";
}

// Reaching a step of type None after a line sends one profile request and marks the network as
// waiting. The tutorial stays on step 1 until something else moves it, so the line at step 2 must
// not appear.
TEST_F(MainMenuTutorialAgentTest, TheLastLineBeforeAStepOfKindNoneAsksForTheProfileAndWaits) {
    Steps({{StepType::Dialog, "D_Welcome_01"},
           {StepType::None, "W_Menu"},
           {StepType::Dialog, "D_Second"},
           {StepType::None, "End"}},
          0);
    Agent();
    runner_.Step();
    TapCrew();
    EXPECT_EQ(tutorial_->CurrentTutStep(), 1);
    EXPECT_EQ(requests_->profiles, 1);
    const auto& state = KCache::NetworkState().Value();
    // Stops the test here if no state was ever set, since the next lines dereference it.
    ASSERT_TRUE(state);
    EXPECT_EQ(state->State, Network::NetworkState::WaitingForResponse);
    EXPECT_EQ(state->LastActor, "TutorialAgent : CheckTutorialSteps");
    // Gives a wrongly played next line time to show up, as well as letting the first dialog close.
    runner_.RunFor(2.0);
    EXPECT_FALSE(CrewShown());
}

// The catcher lies over the deck button at double size: if the button is laid out at its given 120
// by 60, the catcher is 240 by 120. The step after it is of type Waiting, so the pointer goes and
// nothing replaces it.
TEST_F(MainMenuTutorialAgentTest, TheDeckHintPressesTheDeckButtonAndMovesOn) {
    Steps({{StepType::ActionClick, "A_Deck_Click"}, {StepType::Waiting, "W_Deck"}, {StepType::None, "End"}},
          0);
    auto& agent = Agent();
    runner_.Step();
    ASSERT_TRUE(PointerShown());
    auto* catcher = Pointer().ClickButton()->GetGameObject().GetComponent<Engine::RectTransform>();
    const auto* deck = agent.deckButton->GetGameObject().GetComponent<Engine::RectTransform>();
    EXPECT_EQ(catcher->SizeDelta(), deck->Size() * 2.0f) << "twice the button's size";
    // Guards the comparison above, which would also hold if both sizes were zero.
    EXPECT_GT(deck->Size().x, 0);
    Pointer().ClickButton()->OnClick.Invoke();
    EXPECT_EQ(deckPresses_, 1);
    EXPECT_EQ(tutorial_->CurrentTutStep(), 1);
    runner_.RunFor(1.0);
    EXPECT_FALSE(PointerShown());
}

// The hint is held back for as long as the deck editor is open, and the agent keeps checking
// without a new announcement: closing the editor is enough to bring it up within two frames.
// Unlike the deck and chest hints, pressing this one leaves the step at 0.
TEST_F(MainMenuTutorialAgentTest, TheBattleHintWaitsForTheDeckEditorToCloseAndLeavesTheStepToTheBattle) {
    Steps({{StepType::ActionClick, "A_Battle_Click"}, {StepType::None, "End"}}, 0);
    deckEditor_.open = true;
    Agent();
    runner_.Step(10);
    EXPECT_FALSE(PointerShown());
    deckEditor_.open = false;
    runner_.Step(2);
    ASSERT_TRUE(PointerShown());
    Pointer().ClickButton()->OnClick.Invoke();
    EXPECT_EQ(battlePresses_, 1);
    EXPECT_EQ(tutorial_->CurrentTutStep(), 0) << "the tutorial battle's start moves on";
    runner_.RunFor(1.0);
    EXPECT_FALSE(PointerShown());
}

// Covers two orders: the pointer appears only after the delay (absent at 0.4 s, present at 0.6 s),
// and the step changes before the button is pressed.
TEST_F(MainMenuTutorialAgentTest, TheOpenChestHintComesHalfASecondLaterAndTheTutorialMovesOnFirst) {
    Steps({{StepType::ActionClick, "A_Chest_Open"}, {StepType::Dialog, "D_Second"}, {StepType::None, "End"}},
          0);
    // `Agent` is given no reference to this panel, so the agent has to find it in the scene; the
    // panel must therefore exist before the hint is due.
    auto panelObject = engine_.CreateObject("ChestPanel", canvas_.Get());
    panelObject->AddComponent<Engine::RectTransform>();
    auto& panel = panelObject->AddComponent<ChestPanel>();
    int opens = 0;
    // Starts at -1 so that a button which was not pressed cannot be mistaken for step 0.
    int stepAtOpen = -1;
    panel.btnOpenAvailable = &MenuButton("Open", opens);
    // A second listener on the same button notes the step at the moment of the press. Reading it
    // after the press would not show which came first.
    panel.btnOpenAvailable->OnClick.Subscribe([&] { stepAtOpen = tutorial_->CurrentTutStep(); });
    Agent();
    runner_.Step();
    runner_.RunFor(0.4);
    EXPECT_FALSE(PointerShown());
    runner_.RunFor(0.2);
    ASSERT_TRUE(PointerShown());
    Pointer().ClickButton()->OnClick.Invoke();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(stepAtOpen, 1) << "advanced before the chest opens";
    runner_.RunFor(1.0);
    EXPECT_FALSE(PointerShown());
}

TEST_F(MainMenuTutorialAgentTest, WithoutAChestPanelTheOpenStepShowsNothingAndSaysWhy) {
    Steps({{StepType::ActionClick, "A_Chest_Open"}, {StepType::None, "End"}}, 0);
    Agent();
    // Runs past the half-second delay, so the missing pointer is not just a late one.
    runner_.RunFor(1.0);
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Logged("[KLOG Error][MainMenuTutorialAgent] The chest panel or its open button is missing"))
        << ::testing::PrintToString(engineLog_);
}

TEST_F(MainMenuTutorialAgentTest, TheNameStepOpensTheNameScreen) {
    Steps({{StepType::ActionClick, "A_AskName"}, {StepType::None, "End"}}, 0);
    Agent();
    // Loading the template in `Agent` creates no screen; the instance appears only once the step
    // is played.
    EXPECT_EQ(engine_.FindObjectOfType<NameScreen>(), nullptr);
    runner_.Step();
    EXPECT_NE(engine_.FindObjectOfType<NameScreen>(), nullptr);
    EXPECT_EQ(tutorial_->CurrentTutStep(), 0) << "the name screen moves on after renaming";
}

// Both kinds of step send one report for position 1 and differ only in the status number at its
// end: 4 with the saved flag, 2 without. Neither shows anything or moves the tutorial.
TEST_F(MainMenuTutorialAgentTest, ARequestToServerStepIsOnlySavedAndStaysCurrent) {
    struct Case {
        bool saved;
        std::string report;
    } cases[] = {{true, "UpdateTutorialStep 1 4"}, {false, "UpdateTutorialStep 1 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Steps({{StepType::Dialog, "D_Welcome_01"},
               {StepType::RequestToServer, "R_Save", c.saved},
               {StepType::None, "End"}},
              1);
        // The recorder lives across both cases, so the first case's report must go before the
        // second is compared.
        reports_.sent.clear();
        auto& agent = Agent();
        runner_.Step();
        EXPECT_EQ(reports_.sent, (std::vector<std::string>{c.report}));
        EXPECT_EQ(tutorial_->CurrentTutStep(), 1);
        EXPECT_FALSE(CrewShown());
        EXPECT_FALSE(PointerShown());
        // Removes this case's agent; left in the scene, it would hear the next announcement too
        // and could add a second report.
        engine_.DestroyImmediate(&agent.GetGameObject());
    }
}

// Goes through four steps the agent must ignore. The last one has the known key "A_Chest_Click"
// but type Custom, so a matching key alone is not enough to bring up the hint.
TEST_F(MainMenuTutorialAgentTest, OtherStepsAndKeysAreLeftToTheirScreens) {
    Steps({{StepType::ActionClick, "A_Upgrade_Click"},
           {StepType::ActionSwipe, "A_Drag_Weapon"},
           {StepType::Waiting, "W_Fight_End"},
           {StepType::Custom, "A_Chest_Click"},
           {StepType::None, "End"}},
          0);
    Agent();
    for (int i = 0; i < 4; ++i) {
        // One second also outlasts the delay of the open-chest hint, so a late pointer would be
        // caught.
        runner_.RunFor(1.0);
        EXPECT_FALSE(CrewShown());
        EXPECT_FALSE(PointerShown());
        // The test moves the tutorial on itself, since no screen here does. The fourth call lands
        // on "End".
        tutorial_->MoveNext(nullptr);
    }
    EXPECT_TRUE(reports_.sent.empty());
}

// Three agents in turn check when the subscription is made and dropped. They differ in the
// tutorial position when shown and when removed: ended then running, running then ended, and
// running throughout but hidden for a while.
TEST_F(MainMenuTutorialAgentTest, TheAgentListensOnlyWhileShownInTheTutorialAndLeavesTheBusWhenGone) {
    Steps({{StepType::Dialog, "D_Welcome_01"}, {StepType::None, "End"}}, 1);
    auto& late = Agent(false);  // after the tutorial: never subscribes
    Steps({{StepType::Dialog, "D_Welcome_01"}, {StepType::None, "End"}}, 0);
    tutorial_->SceneTransitionController_OnSceneChanged(SceneName::MenuScene);
    runner_.Step();
    EXPECT_FALSE(CrewShown());
    engine_.DestroyImmediate(&late.GetGameObject());

    // Shown during the tutorial, destroyed after it ended: a new tutorial in the same run must not
    // reach it.
    auto& agent = Agent(false);
    // Position 1 is the end of the two-step list, so the agent is destroyed while no tutorial is
    // running. Leaving the bus must not depend on the tutorial still being active, or the
    // announcement below would reach a destroyed agent.
    Profile().currentTutorialStep = 1;
    engine_.DestroyImmediate(&agent.GetGameObject());
    Profile().currentTutorialStep = 0;
    tutorial_->SceneTransitionController_OnSceneChanged(SceneName::MenuScene);
    runner_.Step();
    EXPECT_FALSE(CrewShown());

    auto& hidden = Agent(false);
    hidden.GetGameObject().SetActive(false);
    tutorial_->SceneTransitionController_OnSceneChanged(SceneName::MenuScene);
    runner_.Step();
    EXPECT_FALSE(CrewShown()) << "hidden: off the bus";
    // Showing it again subscribes again. This positive result also proves that the same
    // announcement can bring up a dialog, so the earlier checks are not passing for want of a
    // working setup.
    hidden.GetGameObject().SetActive(true);
    tutorial_->SceneTransitionController_OnSceneChanged(SceneName::MenuScene);
    runner_.Step();
    EXPECT_TRUE(CrewShown());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
