// The result panel, the crown counters and animation, the battle camera and the enemy deck preview.

#include "battle/GeneralConfig.h"
#include "client/battle_view/BattleHudTemplates.h"
#include "client/battle_view/BattleScenePresentation.h"
#include "client/battle_view/effects/CameraShake.h"
#include "client/battle_view/result/AfterBattle.h"
#include "client/battle_view/result/BattleCameraHandler.h"
#include "client/battle_view/result/BattleEnemyInfo.h"
#include "client/battle_view/result/CrownChestInGameScore.h"
#include "tests/battle_view/PanelTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::BattleResult;
using CxShared::ChestType;
using Engine::GameObject;
using Engine::Ref;
using Network::NetworkState;
using Utility::Cache::KCache;

// Wires an AfterBattle by hand with bare objects, so each test can look at a single field. Opening
// the panel means activating panelObject; tests that only press the button call loadMenuScene()
// directly.
class ResultPanelTest : public PanelTest {
protected:
    ResultPanelTest() {
        panelObject = engine_.CreateObject("AfterBattle");
        // Inactive before the component is added, so the panel's opening code does not run until
        // the fields below are filled in.
        panelObject->SetActive(false);
        panel = &panelObject->AddComponent<AfterBattle>();
        auto child = [&](const char* name) {
            Ref<GameObject> o = engine_.CreateObject(name, panelObject.Get());
            return o;
        };
        auto text = [&](const char* name) {
            return Ref<Engine::UiText>(&child(name)->AddComponent<Engine::UiText>());
        };
        panel->victoryPanelTransform = child("Victory");
        panel->defeatPanelTransform = child("Defeat");
        panel->victoryTrophyText = text("VictoryTrophy");
        panel->defeateTrophyText = text("DefeatTrophy");
        panel->victoryCoinText = text("Coins");
        panel->victoryChestPanel = child("ChestPanel");
        // The index chooses the chest picture: Giant is expected at 1 and CrownChest at 6, so the
        // order and the size of this list matter.
        for (int i = 0; i < 8; ++i)
            panel->chestsObjects.push_back(child("Chest"));
        panel->TournamentActive = {child("TournamentOn")};
        panel->TournamentDeactive = {child("TournamentOff")};
        // Starts in the state for a normal battle, so the tournament test can see both objects
        // change over.
        panel->TournamentDeactive[0]->SetActive(true);
        panel->TournamentActive[0]->SetActive(false);
        panel->_tutHandler = tutorial_;
    }

    // Stores the response and the pending wait first and activates last, because the panel reads
    // them as it opens. The panel must be inactive on entry: activating an object that is already
    // active would not open it again.
    void Show(BattleResult result, int trophies, int coins, ChestType chest) {
        CxShared::BattleEndResponse r;
        r.battleResult = result;
        r.trophyReward = trophies;
        r.coinReward = coins;
        r.chestReward = chest;
        GeneralConfig::latestBattleResponse() = r;
        // A wait is left pending so that a test can see the opening panel replace it with
        // NoRequest.
        KCache::NetworkState().SetValue(
            std::make_shared<Network::NetworkStateData>(NetworkState::WaitingForResponse, "x"));
        panelObject->SetActive(true);
    }
    static bool Active(const Ref<GameObject>& o) { return o->ActiveSelf(); }
    const Network::NetworkStateData& NetState() const { return *KCache::NetworkState().Value(); }

    Ref<GameObject> panelObject;
    AfterBattle* panel = nullptr;
};

TEST_F(ResultPanelTest, AVictoryShowsItsRewardsAndCountsTheDailyTask) {
    panelObject->SetActive(true);  // awoken once: both panels hidden
    panelObject->SetActive(false);
    EXPECT_FALSE(Active(panel->victoryPanelTransform));
    EXPECT_FALSE(Active(panel->defeatPanelTransform));
    Show(BattleResult::Win, 30, 120, ChestType::Giant);
    EXPECT_TRUE(Active(panel->victoryPanelTransform));
    EXPECT_FALSE(Active(panel->defeatPanelTransform));
    EXPECT_EQ(panel->victoryCoinText->Text(), "120");
    EXPECT_EQ(panel->victoryTrophyText->Text(), "+30");
    EXPECT_TRUE(Active(panel->victoryChestPanel));
    // Giant belongs to index 1, and the other seven chest objects must be off.
    for (std::size_t i = 0; i < panel->chestsObjects.size(); ++i)
        EXPECT_EQ(Active(panel->chestsObjects[i]), i == 1) << i;
    // The whole list is compared, so the task must be reported exactly once even though the panel
    // was activated twice; the first activation had no result to count.
    EXPECT_EQ(commands_.sent, std::vector<std::string>{"SetTheTaskAsDone 0"});  // the WinBattle task
    EXPECT_EQ(NetState().State, NetworkState::NoRequest);
    EXPECT_EQ(NetState().LastActor, "AfterBattle : Start");
    EXPECT_TRUE(Active(panel->TournamentDeactive[0]));  // not started from the tournament panel
    EXPECT_FALSE(Active(panel->TournamentActive[0]));
}

// A victory puts a plus sign even before zero, giving "+0", while the defeat panel writes a zero
// as plain "0".
TEST_F(ResultPanelTest, AVictoryWithoutAChestHidesTheChestPanel) {
    Show(BattleResult::Win, 0, 0, ChestType::None);
    EXPECT_FALSE(Active(panel->victoryChestPanel));
    EXPECT_EQ(panel->victoryTrophyText->Text(), "+0");
}

TEST_F(ResultPanelTest, ALossOrADrawShowsTheDefeatPanel) {
    struct Case {
        BattleResult result;
        int trophies;
        const char* text;
    };
    // The defeat text is the number as it stands: -25 gives "-25" and 0 gives "0". A draw shares
    // this panel with a loss.
    const Case cases[] = {
        {BattleResult::Lose, -25, "-25"}, {BattleResult::Draw, 0, "0"}, {BattleResult::Lose, 0, "0"}};
    for (const Case& c : cases) {
        // Closed before each case, since Show only has an effect on an inactive panel.
        panelObject->SetActive(false);
        Show(c.result, c.trophies, 50, ChestType::Bronze);
        EXPECT_TRUE(Active(panel->defeatPanelTransform));
        EXPECT_FALSE(Active(panel->victoryPanelTransform));
        EXPECT_EQ(panel->defeateTrophyText->Text(), c.text);
    }
    EXPECT_TRUE(commands_.sent.empty());  // no victory, no task
}

TEST_F(ResultPanelTest, ATournamentBattleSwapsTheTournamentObjects) {
    // Set before Show, as the panel picks its tournament objects when it opens.
    CachedBattle().IsInTournamentPanel = true;
    Show(BattleResult::Lose, -10, 0, ChestType::None);
    EXPECT_TRUE(Active(panel->TournamentActive[0]));
    EXPECT_FALSE(Active(panel->TournamentDeactive[0]));
}

TEST_F(ResultPanelTest, APanelWithoutABattleResultShowsNothingAndStillClearsTheWait) {
    // The response is kept in a static, so it is emptied here to make sure that no result from an
    // earlier test opens one of the panels.
    GeneralConfig::latestBattleResponse().reset();
    KCache::NetworkState().SetValue(
        std::make_shared<Network::NetworkStateData>(NetworkState::WaitingForResponse, "x"));
    panelObject->SetActive(true);
    EXPECT_FALSE(Active(panel->victoryPanelTransform));
    EXPECT_FALSE(Active(panel->defeatPanelTransform));
    EXPECT_EQ(NetState().State, NetworkState::NoRequest);
}

TEST_F(ResultPanelTest, ContinueAsksForTheRecordWaitsAndLeavesForTheMenu) {
    Show(BattleResult::Win, 30, 120, ChestType::None);
    panel->loadMenuScene();
    // The comparison fixes the order too: the profile is asked for before the scene is switched.
    EXPECT_EQ(links_->sent, (std::vector<std::string>{"GetProfile", "MenuScene"}));
    // Show also stores this state, but the opening panel clears it to NoRequest, so the wait seen
    // here is a new one. LastActor confirms that loadMenuScene set it.
    EXPECT_EQ(NetState().State, NetworkState::WaitingForResponse);
    EXPECT_EQ(NetState().LastActor, "AfterBattle : loadMenuScene");
    EXPECT_EQ(Profile().currentTutorialStep, 1);  // past the tutorial: nothing finished
}

TEST_F(ResultPanelTest, ContinueFinishesOnlyTheVictoryStepOfTheTutorial) {
    SetTutorial({"A_Victory_Battle", "A_Chest_Click", "Done"}, 0);
    // The player is at index 0, "A_Victory_Battle", so the call moves the step to 1. The second
    // call finds "A_Chest_Click" there and must leave the step at 1. The panel is never opened in
    // this test; the button's method works on the cached step alone.
    panel->loadMenuScene();
    EXPECT_EQ(Profile().currentTutorialStep, 1);
    // Asked for after the step moved on (and was stored): the answer cannot put the tutorial back.
    EXPECT_EQ(links_->stepAtGetProfile, 1);
    panel->loadMenuScene();  // another step: left as it is
    EXPECT_EQ(Profile().currentTutorialStep, 1);
}

// A lost tutorial battle is played again: the button asks for the same battle and stays in the
// battle scene; a lost battle outside the tutorial, or a won tutorial battle, leads to the menu.
TEST_F(ResultPanelTest, ContinueAfterALostTutorialBattleAsksForTheSameBattleAgain) {
    struct Case {
        bool inTutorial;
        CxShared::GameMode mode;
        BattleResult result;
        std::vector<std::string> sent;
    };
    // A draw counts as not won, so it is replayed like a loss. The replayed mode comes from
    // LastGameMode: Tutorial_2 is recorded as 3 and Tutorial_1 as 2.
    const Case cases[] = {
        {true, CxShared::GameMode::Tutorial_2, BattleResult::Lose, {"StartBattle 3"}},
        {true, CxShared::GameMode::Tutorial_1, BattleResult::Draw, {"StartBattle 2"}},
        {true, CxShared::GameMode::Tutorial_1, BattleResult::Win, {"GetProfile", "MenuScene"}},
        {false, CxShared::GameMode::PVE, BattleResult::Lose, {"GetProfile", "MenuScene"}},
    };
    for (const Case& c : cases) {
        // Index 0 is a running tutorial step, while index 2 is "Done", the last key, which places
        // the player outside the tutorial.
        SetTutorial({"A_Battle_Click", "D_Battle2_Intro", "Done"}, c.inTutorial ? 0 : 2);
        CachedBattle().LastGameMode = c.mode;
        panelObject->SetActive(false);
        Show(c.result, 0, 0, ChestType::None);
        // The recorder lives as long as the test, so requests from the previous case are dropped
        // before the button is pressed.
        links_->sent.clear();
        panel->loadMenuScene();
        EXPECT_EQ(links_->sent, c.sent) << static_cast<int>(c.mode) << " " << static_cast<int>(c.result);
        // Both ways out, replay and menu, must leave the game waiting for an answer.
        EXPECT_EQ(NetState().State, NetworkState::WaitingForResponse);
    }
}

// Uses the plain fixture because DressAfterBattlePanel builds the children and wires the fields
// itself, which ResultPanelTest would otherwise do by hand.
TEST_F(PanelTest, TheDrawnResultPanelShowsTheResultAndItsButtonContinues) {
    Ref<GameObject> o = engine_.CreateObject("AfterBattle");
    o->SetActive(false);
    DressAfterBattlePanel(*o, tutorial_);
    CxShared::BattleEndResponse r;
    r.battleResult = BattleResult::Win;
    r.trophyReward = 12;
    r.coinReward = 40;
    r.chestReward = ChestType::CrownChest;
    // Stored before the object is activated, for the same reason as in ResultPanelTest::Show.
    GeneralConfig::latestBattleResponse() = r;
    o->SetActive(true);
    auto* panel = o->GetComponent<AfterBattle>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->victoryPanelTransform->ActiveSelf());
    EXPECT_FALSE(panel->defeatPanelTransform->ActiveSelf());
    EXPECT_EQ(panel->victoryTrophyText->Text(), "+12");
    ASSERT_EQ(panel->chestsObjects.size(), 8u);
    EXPECT_TRUE(panel->chestsObjects[6]->ActiveSelf());
    EXPECT_FALSE(panel->chestsObjects[0]->ActiveSelf());
    runner_.Step();
    // The loop keeps the last button it meets. A further button added behind the continue button
    // in the panel would be the one pressed here.
    Engine::Button* next = nullptr;
    for (auto* b : o->GetComponentsInChildren<Engine::Button>(true))
        next = b;
    ASSERT_NE(next, nullptr);
    next->OnClick.Invoke();
    EXPECT_EQ(links_->sent, (std::vector<std::string>{"GetProfile", "MenuScene"}));
}

TEST_F(PanelTest, TheDressedCameraShakesAndZoomsIn) {
    Ref<GameObject> cam = engine_.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    DressBattleCamera(*cam);
    runner_.Step();
    ASSERT_NE(CameraShake::instance(), nullptr);
    auto* camera = cam->GetComponent<Engine::Camera>();
    // Read one step after dressing, so the test only asks that the view becomes smaller and does
    // not depend on exact sizes.
    const float start = camera->OrthographicSize();
    runner_.RunFor(1.3);
    EXPECT_LT(camera->OrthographicSize(), start);  // zoomed in
    CameraShake::Shake(CameraShake::ShakeIntensity::Intense);
    runner_.Step(2);
    EXPECT_NE(camera->ShakeOffset(), Engine::Vec2{});
}

TEST_F(PanelTest, TheCrownCountersFollowTheOtherShipsPhaseAfterTheirDelay) {
    Ref<GameObject> o = engine_.CreateObject("Crowns");
    o->SetActive(false);
    auto& ours = o->AddComponent<CrownChest::CrownChestInGameScoreCounter>();
    // Each counter shows the other ship's damage: the one owned by `ours` follows
    // EnemyShipHealthPhase, and the one owned by `theirs` follows OurShipHealthPhase.
    ours.counter =
        Ref<Engine::UiText>(&engine_.CreateObject("OurText", o.Get())->AddComponent<Engine::UiText>());
    ours.delay = 0.5f;
    ours.owner = Owner::ours;
    auto& theirs = o->AddComponent<CrownChest::CrownChestInGameScoreCounter>();
    theirs.counter =
        Ref<Engine::UiText>(&engine_.CreateObject("TheirText", o.Get())->AddComponent<Engine::UiText>());
    theirs.delay = 0.5f;
    theirs.owner = Owner::theirs;
    // Set before activation, so the counter has to pick up a phase that is already there and not
    // only later changes.
    CachedBattle().EnemyShipHealthPhase.SetValue(1);
    o->SetActive(true);
    // Nothing is written until the 0.5 s delay has passed; the first text is looked for at 0.55 s.
    EXPECT_EQ(ours.counter->Text(), "");
    runner_.RunFor(0.55);
    EXPECT_EQ(ours.counter->Text(), "1");  // the enemy ship's phase
    EXPECT_EQ(theirs.counter->Text(), "0");
    // Three quick changes: three refreshes, each writing the phase current at its own time.
    CachedBattle().EnemyShipHealthPhase.SetValue(2);
    // Counted from activation, the changes come at 0.55, 0.75 and 0.95 s, so their refreshes fall
    // due at 1.05, 1.25 and 1.45 s. The check at 1.10 s comes after the first refresh only, which
    // already finds phase 3. The enemy's counter is still "0" there and reads "1" at 1.60 s.
    runner_.RunFor(0.2);
    CachedBattle().EnemyShipHealthPhase.SetValue(3);
    runner_.RunFor(0.2);
    CachedBattle().OurShipHealthPhase.SetValue(1);
    runner_.RunFor(0.15);
    EXPECT_EQ(ours.counter->Text(), "3");  // the first refresh already reads the latest phase
    EXPECT_EQ(theirs.counter->Text(), "0");
    runner_.RunFor(0.5);
    EXPECT_EQ(theirs.counter->Text(), "1");
    o->SetActive(false);
    CachedBattle().EnemyShipHealthPhase.SetValue(2);
    // One second is twice the delay, so a refresh that was still being scheduled would have shown
    // up as "2".
    runner_.RunFor(1);
    EXPECT_EQ(ours.counter->Text(), "3");  // hidden: no longer listening
}

// The HUD's drawn counters: the enemy's crowns above ours, each written a moment after the other
// ship's phase changes, the scoring side's crown growing and settling again.
TEST_F(PanelTest, TheDrawnCrownCountersShowEachSidesCrownsAndPlayItsGain) {
    // Both phases start at 0 before the HUD is activated, so the first texts to expect are "0" on
    // each side.
    CachedBattle().OurShipHealthPhase.SetValue(0);
    CachedBattle().EnemyShipHealthPhase.SetValue(0);
    Ref<GameObject> hud = engine_.CreateObject("HUD");
    hud->SetActive(false);
    hud->AddComponent<Engine::RectTransform>();
    DressCrownCounters(*hud);
    hud->SetActive(true);
    GameObject* crowns =
        hud->GetTransform().Find("Crowns") ? &hud->GetTransform().Find("Crowns")->GetGameObject() : nullptr;
    ASSERT_NE(crowns, nullptr);
    auto count = [&](const char* side) {
        return crowns->GetTransform()
            .Find(side)
            ->Find("Count")
            ->GetGameObject()
            .GetComponent<Engine::UiText>()
            ->Text();
    };
    auto crownScale = [&](const char* side) {
        return crowns->GetTransform().Find(side)->Find("Crown")->LocalScale().x;
    };
    // A larger anchored y is higher on the screen, so the comparison below means that the enemy's
    // row is on top.
    const auto above = [&](const char* side) {
        return crowns->GetTransform()
            .Find(side)
            ->GetGameObject()
            .GetComponent<Engine::RectTransform>()
            ->AnchoredPosition()
            .y;
    };
    EXPECT_GT(above("EnemyCrowns"), above("OurCrowns"));
    runner_.RunFor(0.6);
    EXPECT_EQ(count("OurCrowns"), "0");
    EXPECT_EQ(count("EnemyCrowns"), "0");

    CachedBattle().EnemyShipHealthPhase.SetValue(1);  // the enemy hull lost a third: our crown
    runner_.RunFor(0.15);
    // At 0.15 s the crown is caught while it is enlarged, and the other side's crown must not
    // move. After 0.75 s in all it has to be back within 0.01 of its normal size.
    EXPECT_GT(crownScale("OurCrowns"), 1.3f);
    EXPECT_FLOAT_EQ(crownScale("EnemyCrowns"), 1);
    runner_.RunFor(0.6);
    EXPECT_EQ(count("OurCrowns"), "1");
    EXPECT_EQ(count("EnemyCrowns"), "0");
    EXPECT_NEAR(crownScale("OurCrowns"), 1, 0.01f);

    // The phase jumps from 0 to 2 in one change and the text must read "2": the counter shows the
    // phase itself, not how many changes it has seen.
    CachedBattle().OurShipHealthPhase.SetValue(2);
    runner_.RunFor(0.15);
    EXPECT_GT(crownScale("EnemyCrowns"), 1.3f);
    runner_.RunFor(0.6);
    EXPECT_EQ(count("EnemyCrowns"), "2");
}

// The drawn HUD and result panel at a battle's end: the panel opens on the crowns the HUD shows once
// its counters have written the last phases, from its first frame on.
TEST_F(PanelTest, TheResultPanelOpensOnTheCrownsTheHudShows) {
    struct Case {
        const char* name;
        BattleResult result;
        int ourPhase, enemyPhase;  // the ships' hull damage phases at the end
    };
    for (const Case& c : {Case{"victory", BattleResult::Win, 1, 3}, Case{"defeat", BattleResult::Lose, 3, 2},
                          Case{"draw", BattleResult::Draw, 1, 1}}) {
        SCOPED_TRACE(c.name);
        // The three cases share one cached battle, so the phases of the previous case are cleared
        // before new counters are made.
        CachedBattle().OurShipHealthPhase.SetValue(0);
        CachedBattle().EnemyShipHealthPhase.SetValue(0);
        Ref<GameObject> hud = engine_.CreateObject("HUD");
        hud->AddComponent<Engine::RectTransform>();
        DressCrownCounters(*hud);
        Ref<GameObject> panel = engine_.CreateObject("AfterBattle");
        panel->SetActive(false);
        DressAfterBattlePanel(*panel, tutorial_);
        // Gives the HUD counters time to write their starting zeros, so that only the phases set
        // below are still on their way when the panel opens.
        runner_.RunFor(1);
        // The phases come one after the other, as the hulls fall; the last one ends the battle.
        for (int phase = 1; phase <= std::max(c.ourPhase, c.enemyPhase); ++phase) {
            // For the victory case, phase 1 is set on both ships, then 2 and 3 on the enemy's
            // only. The last change comes just 0.1 s before the panel opens, so the panel cannot
            // rely on what a delayed HUD counter has written by then.
            if (phase <= c.enemyPhase)
                CachedBattle().EnemyShipHealthPhase.SetValue(phase);
            if (phase <= c.ourPhase)
                CachedBattle().OurShipHealthPhase.SetValue(phase);
            runner_.RunFor(0.1);
        }
        CxShared::BattleEndResponse r;
        r.battleResult = c.result;
        GeneralConfig::latestBattleResponse() = r;
        panel->SetActive(true);
        auto count = [](GameObject& root, const char* side) {
            return root.GetTransform()
                .Find("Crowns")
                ->Find(side)
                ->Find("Count")
                ->GetGameObject()
                .GetComponent<Engine::UiText>()
                ->Text();
        };
        // The sides cross over: in the victory case our phase is 1 and the enemy's is 3, so our
        // crowns read "3" and the enemy's "1".
        const std::string ours = std::to_string(c.enemyPhase), theirs = std::to_string(c.ourPhase);
        // No frame runs between activation and this check, so the panel must write its numbers
        // while it is being activated.
        EXPECT_EQ(count(*panel, "OurCrowns"), ours);  // the frame it opens
        EXPECT_EQ(count(*panel, "EnemyCrowns"), theirs);
        // By now the delayed HUD counters have caught up, and the panel must still show the same
        // numbers as they do.
        runner_.RunFor(1);
        EXPECT_EQ(count(*hud, "OurCrowns"), ours);
        EXPECT_EQ(count(*hud, "EnemyCrowns"), theirs);
        EXPECT_EQ(count(*panel, "OurCrowns"), ours);
        EXPECT_EQ(count(*panel, "EnemyCrowns"), theirs);
        // Both objects go before the next case builds its own, so no old counter keeps following
        // the cached phases. The step gives the engine a frame to complete the removal.
        engine_.Destroy(hud.Get());
        engine_.Destroy(panel.Get());
        runner_.Step();
    }
}

TEST_F(PanelTest, TheCrownAnimationPlaysTheGainOfTheSideThatScored) {
    Ref<GameObject> o = engine_.CreateObject("CrownAnimation");
    auto& animator = o->AddComponent<Engine::Animator>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The layer has no states or transitions, so nothing uses up a trigger once it is raised. That
    // is why GetBool can still see it, and why the test resets it by hand before the next change.
    controller->layers.push_back({"Base", 1, {}, "", {}});
    controller->parameters.push_back({"GainScore_Ally", Engine::AnimatorParameterType::Trigger, 0});
    controller->parameters.push_back({"GainScore_Enemy", Engine::AnimatorParameterType::Trigger, 0});
    animator.SetController(controller);
    auto& animation = o->AddComponent<CrownChest::CrownChestInGameScoreAnimation>();
    animation.animator = Ref<Engine::Animator>(&animator);
    // No frame runs before the check, so the component must raise the trigger inside the SetValue
    // call itself. Damage to the enemy ship is our gain, hence GainScore_Ally.
    CachedBattle().EnemyShipHealthPhase.SetValue(1);
    EXPECT_TRUE(animator.GetBool("GainScore_Ally"));
    EXPECT_FALSE(animator.GetBool("GainScore_Enemy"));
    animator.ResetTrigger("GainScore_Ally");
    CachedBattle().OurShipHealthPhase.SetValue(1);
    EXPECT_TRUE(animator.GetBool("GainScore_Enemy"));
    EXPECT_FALSE(animator.GetBool("GainScore_Ally"));
    animator.ResetTrigger("GainScore_Enemy");
    // A hidden object must stop reacting: the next phase change may not raise the trigger that was
    // just reset.
    o->SetActive(false);
    CachedBattle().OurShipHealthPhase.SetValue(2);
    EXPECT_FALSE(animator.GetBool("GainScore_Enemy"));
}

TEST_F(PanelTest, TheBattleCameraZoomsInAtTheStartAndOutAtTheEnd) {
    Ref<GameObject> cam = engine_.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto& camera = cam->AddComponent<Engine::Camera>();
    Ref<GameObject> o = engine_.CreateObject("BattleCamera");
    auto& handler = o->AddComponent<Battle::BattleCameraHandler>();
    // 640 x 360: aspect 16:9 = 1.777...; zoomed out 2 x aspect, zoomed in aspect.
    handler.zoomOutAspectRationConverter = Engine::EaseCurve({{1, 2}, {2, 4}});
    handler.zoomInAspectRatioConverter = Engine::EaseCurve::Linear();
    handler.zoomInAspectRatioConverter = Engine::EaseCurve({{0, 0}, {4, 4}});
    handler.startBattleAnimationTime = 1;
    handler.endBattleAnimationTime = 0.5f;
    const float aspect = 640.0f / 360.0f;
    runner_.Step();
    // The test assigns no camera to the handler; it has to find the tagged one by the first step.
    EXPECT_EQ(handler._mainCamera.Get(), &camera);
    // The tolerance is wide because the one-second zoom may already have moved a little in this
    // step. Once the time is up, the sizes are checked to 1e-3.
    EXPECT_NEAR(camera.OrthographicSize(), 2 * aspect, 0.05f);
    runner_.RunFor(1.1);
    EXPECT_NEAR(camera.OrthographicSize(), aspect, 1e-3);
    BattleScenePresentation presentation(engine_);
    // The presentation is given only the engine, so the call has to reach the handler without a
    // reference from this test.
    presentation.EndBattlePhase();  // the board's call
    // Halfway through the 0.5 s zoom the size must have left 1.778 clearly. Another 0.35 s makes
    // 0.6 s in all, past the end, where it has to rest at 3.556.
    runner_.RunFor(0.25);
    EXPECT_GT(camera.OrthographicSize(), aspect + 0.05f);
    runner_.RunFor(0.35);
    EXPECT_NEAR(camera.OrthographicSize(), 2 * aspect, 1e-3);
    // The point is the centre of the 640 x 360 frame, and the handler must give the same world x
    // and y as the camera does.
    const Engine::Vec3 w = handler.ScreenToWorldPoint({320, 180});
    const Engine::Vec3 expected = camera.ScreenToWorldPoint({320, 180});
    EXPECT_FLOAT_EQ(w.x, expected.x);
    EXPECT_FLOAT_EQ(w.y, expected.y);
}

TEST_F(PanelTest, TheEnemyDeckPreviewLeavesIconsPastTheDeckBlack) {
    auto enemy = std::make_shared<CxShared::PlayerProfile>();
    enemy->decks.emplace();
    // Three entries meet five icons: index 0 and 2 get pictures, index 1 is None, and 3 and 4 lie
    // past the end of the deck. The last three of these cases all end up black.
    enemy->decks->push_back({WeaponType::Cannon, WeaponType::None, WeaponType::Gatling});
    enemy->selectedDeck = 0;
    KCache::EnemyProfile().SetValue(enemy);
    auto& map = engine_.DataAssets().Add<SOMapSpriteWeaponType>("Cards");
    map._map = {{WeaponType::Cannon, {"cannon"}}, {WeaponType::Gatling, {"gatling"}}};
    std::map<std::string, Engine::SpritePtr> pictures{{"cannon", std::make_shared<Engine::Sprite>()},
                                                      {"gatling", std::make_shared<Engine::Sprite>()}};
    Ref<GameObject> o = engine_.CreateObject("EnemyInfo");
    auto& info = o->AddComponent<Battle::BattleEnemyInfo>();
    info.itemsMap = &map;
    // Turns the address from the map into a picture. The lambda holds `pictures` by reference, and
    // an address that is not in it yields a null sprite.
    info.sprites = [&](const SpriteReference& r) { return pictures[r.address]; };
    for (int i = 0; i < 5; ++i) {
        info.itemImage.emplace_back(&engine_.CreateObject("Icon", o.Get())->AddComponent<Engine::UiImage>());
    }
    // The icons are filled during this step, which is why the map, the picture lookup and the icon
    // list are all set before it.
    runner_.Step();
    const Engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    EXPECT_EQ(info.itemImage[0]->GetColor(), white);
    EXPECT_EQ(info.itemImage[0]->GetSprite(), pictures["cannon"]);
    EXPECT_EQ(info.itemImage[1]->GetColor(), black);  // an empty entry
    EXPECT_EQ(info.itemImage[1]->GetSprite(), nullptr);
    EXPECT_EQ(info.itemImage[2]->GetSprite(), pictures["gatling"]);
    EXPECT_EQ(info.itemImage[3]->GetColor(), black);
    EXPECT_EQ(info.itemImage[4]->GetColor(), black);
}

TEST_F(PanelTest, AnEnemyRecordWithoutAUsableDeckLeavesEveryIconBlack) {
    auto enemy = std::make_shared<CxShared::PlayerProfile>();
    enemy->decks.emplace();
    enemy->decks->push_back({WeaponType::Cannon});
    // One deck exists, so 0 is the only valid index. The index has to be checked before the deck
    // is read, and the step must not throw.
    enemy->selectedDeck = 3;  // outside the decks
    KCache::EnemyProfile().SetValue(enemy);
    Ref<GameObject> o = engine_.CreateObject("EnemyInfo");
    // Neither itemsMap nor sprites is set, so blackening the icons must not depend on them.
    auto& info = o->AddComponent<Battle::BattleEnemyInfo>();
    for (int i = 0; i < 2; ++i) {
        info.itemImage.emplace_back(&engine_.CreateObject("Icon", o.Get())->AddComponent<Engine::UiImage>());
    }
    EXPECT_NO_THROW(runner_.Step());
    for (const auto& icon : info.itemImage)
        EXPECT_EQ(icon->GetColor(), (Engine::Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
