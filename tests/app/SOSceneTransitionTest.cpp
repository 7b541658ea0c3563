/*
 * Drives the scene switcher on a headless engine and checks the exact order of its effects. Scene
 * builders, the element manager stub, the unload event and OnLoaded all write to one journal, so a
 * single comparison covers overlay, loading, unloading and notification. Tests usually call Boot
 * to load the first scene and bind the switcher, then Switch to start a switch and run it to its
 * end. Tests of overlapping switches call SwitchScene and step the runner by hand. Failed picks,
 * failed loads and restarts through the root object are covered too.
 */
#include <gtest/gtest.h>

#include "client/app/scenes/FullScreenLoading.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "tests/app/GameControllerTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

// These members sit in a base listed before HeadlessAppTest, so they are built before it and
// destroyed after it. The callbacks registered with the engine write to the journal and need it
// for as long as they can run.
struct TransitionLinks {
    std::vector<std::string> journal_;
    ClientLogRecorder log_;
};

class SOSceneTransitionTest : public TransitionLinks, public HeadlessAppTest {
protected:
    SOSceneTransitionTest() {
        // The initialize state is static and would otherwise carry over from the previous test.
        GameController::ResetInitializeState();
        transition_ = &engine_.DataAssets().Add<SOSceneTransition>("Main");
        transition_->SetSceneAddressableLable("Scenes");
        engine_.Scenes().Register("Boot", [this](Engine::Scene& scene) {
            Engine::Ref<Engine::GameObject> root = scene.CreateObject("GameController");
            // The flags are read when the scene is built, not when it is registered, so a test can
            // still change them before calling Boot.
            if (withElements_) {
                root->AddComponent<ElementManagerStub>("elements", &journal_);
                GameServiceList services;
                services.FromChild<IUIElementContainer, ElementManagerStub>();
                root->AddComponent<GameController>(
                    std::move(services),
                    GameControllerLinks{linkTransition_ ? transition_ : nullptr, nullptr, nullptr});
            }
            journal_.push_back("boot built");
        });
        for (const char* name : {"Scenes/LoginScene", "Scenes/MenuScene", "Scenes/BattleScene"}) {
            engine_.Scenes().Register(name,
                                      [this, name](Engine::Scene& scene) {
                                          scene.CreateObject("content");
                                          journal_.push_back(std::string("built ") + name);
                                      },
                                      {"Scenes"});
        }
        // This path begins with "Scenes/" and contains "MenuScene", but its label is "Other". It
        // would show up among the locations if they were chosen by path and not by label.
        engine_.Scenes().Register("Scenes/Broken/MenuSceneOld", [](Engine::Scene&) {}, {"Other"});
        engine_.Scenes().SceneUnloaded.Subscribe(
            [this](Engine::Scene& scene) { journal_.push_back("unloaded " + scene.Name()); });
        // The journal holds the enum's number: 3 for LoginScene, 4 for BattleScene and 6 for
        // MenuScene.
        transition_->OnLoaded.Subscribe(
            [this](SceneName name) { journal_.push_back("OnLoaded " + std::to_string(int(name))); });
    }
    // Loads the boot scene, binds the switcher and empties the journal, so that tests see only
    // what their switches do. Flags and further scenes have to be set up before this call.
    void Boot() {
        engine_.Scenes().LoadSceneAsync("Boot");
        runner_.Step(3);
        transition_->Bind(engine_);
        journal_.clear();
    }
    // Four steps are enough for a switch to finish, so callers can check the returned future at
    // once.
    Engine::Future<void> Switch(SceneName target, bool overlay = false, bool sync = true) {
        Engine::Future<void> done = transition_->SwitchScene(target, overlay, sync);
        runner_.Step(4);
        return done;
    }

    bool withElements_ = true;
    bool linkTransition_ = true;  // false: the root is given no switcher and finds the asset itself
    SOSceneTransition* transition_ = nullptr;
};

TEST_F(SOSceneTransitionTest, TheLocationsAreTheScenesUnderTheLabelInRegistrationOrder) {
    transition_->Bind(engine_);
    // Boot and "Scenes/Broken/MenuSceneOld" are registered as well but lack the label. The order
    // matters, because the first matching location is the one picked.
    EXPECT_EQ(transition_->Locations(),
              (std::vector<std::string>{"Scenes/LoginScene", "Scenes/MenuScene", "Scenes/BattleScene"}));
    EXPECT_EQ(SOSceneTransition::Instance(), transition_);
}

TEST_F(SOSceneTransitionTest, ASwitchWithTheOverlayShowsItAndClosesItWhenTheSceneHasLoaded) {
    Boot();
    Engine::Future<void> done = transition_->SwitchScene(SceneName::MenuScene, true, true);
    // No step has run yet, so the overlay is already up when SwitchScene returns.
    EXPECT_EQ(journal_, (std::vector<std::string>{"get overlay reuse", "overlay invisible", "get overlay new",
                                                  "overlay visible"}));
    EXPECT_TRUE(transition_->IsInTransition());
    runner_.Step(4);
    ASSERT_TRUE(done.HasSucceeded());
    // No switch loaded Boot, so it is not unloaded up front: it goes only after MenuScene has been
    // built. The overlay closes next, and OnLoaded comes last.
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"get overlay reuse", "overlay invisible", "get overlay new",
                                        "overlay visible", "built Scenes/MenuScene", "unloaded Boot",
                                        "get overlay reuse", "overlay closed", "OnLoaded 6"}));
    EXPECT_FALSE(transition_->IsInTransition());
    EXPECT_EQ(log_.lines.back(), "[KLOG Log][SceneTransition] On Scene Loaded MenuScene");
    EXPECT_EQ(FullScreenLoading::Ui(engine_).TargetProgress(), 1.0f) << "the loading bar is completed";
    EXPECT_NE(GameController::Instance(), nullptr) << "the root object stays";
}

TEST_F(SOSceneTransitionTest, WithoutTheOverlayTheOverlayIsOnlyMadeInvisibleThenClosed) {
    Boot();
    ASSERT_TRUE(Switch(SceneName::LoginScene).HasSucceeded());
    EXPECT_EQ(journal_, (std::vector<std::string>{"get overlay reuse", "overlay invisible",
                                                  "built Scenes/LoginScene", "unloaded Boot",
                                                  "get overlay reuse", "overlay closed", "OnLoaded 3"}));
    const float target = FullScreenLoading::Ui(engine_).TargetProgress();
    EXPECT_EQ(target, 1.0f);
}

TEST_F(SOSceneTransitionTest, TheNextSwitchUnloadsTheSceneOfTheLastOneFirst) {
    Boot();
    ASSERT_TRUE(Switch(SceneName::MenuScene).HasSucceeded());
    journal_.clear();
    ASSERT_TRUE(Switch(SceneName::BattleScene).HasSucceeded());
    // Here the order is reversed: a scene loaded by an earlier switch is unloaded before the new
    // one is built.
    EXPECT_EQ(journal_, (std::vector<std::string>{"get overlay reuse", "overlay invisible",
                                                  "unloaded Scenes/MenuScene", "built Scenes/BattleScene",
                                                  "get overlay reuse", "overlay closed", "OnLoaded 4"}));
}

TEST_F(SOSceneTransitionTest, ASwitchWhileAnotherRunsIsIgnored) {
    Boot();
    Engine::Future<void> first = transition_->SwitchScene(SceneName::MenuScene, false, true);
    // A single step leaves the first switch unfinished, which the next line makes sure of.
    runner_.Step();
    ASSERT_TRUE(transition_->IsInTransition());
    Engine::Future<void> second = transition_->SwitchScene(SceneName::BattleScene, false, true);
    // Success does not mean that the scene was loaded: an ignored request also gives a succeeded
    // future.
    EXPECT_TRUE(second.HasSucceeded()) << "ignored at once, silently";
    runner_.Step(4);
    EXPECT_TRUE(first.HasSucceeded());
    ASSERT_NE(engine_.Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Scenes/MenuScene");
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "built Scenes/BattleScene"), 0);
}

TEST_F(SOSceneTransitionTest, ASwitchWaitingForItsUnloadCountsAsRunning) {
    Boot();
    ASSERT_TRUE(Switch(SceneName::MenuScene).HasSucceeded());
    journal_.clear();
    Engine::Future<void> first = transition_->SwitchScene(SceneName::BattleScene, false, true);
    // No step runs between the two calls, so the first switch is still waiting for MenuScene to
    // unload. The switcher has to count as busy from before that wait, not just from the start of
    // the load.
    Engine::Future<void> second = transition_->SwitchScene(SceneName::LoginScene, false, true);
    runner_.Step(4);
    EXPECT_TRUE(first.HasSucceeded());
    EXPECT_TRUE(second.HasSucceeded());
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "built Scenes/LoginScene"), 0)
        << "the second switch is ignored, not run into the first";
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Scenes/BattleScene");
    journal_.clear();
    ASSERT_TRUE(Switch(SceneName::LoginScene).HasSucceeded());
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "built Scenes/LoginScene"), 1)
        << "and the next one runs";
}

TEST_F(SOSceneTransitionTest, AFailedPickDoesNotBlockLaterSwitches) {
    Boot();
    // RewardScene has no registered location. The failure must also end the transition, or the
    // next switch would be ignored as overlapping.
    ASSERT_TRUE(Switch(SceneName::RewardScene).HasFailed());
    ASSERT_TRUE(Switch(SceneName::MenuScene).HasSucceeded());
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "built Scenes/MenuScene"), 1);
}

TEST_F(SOSceneTransitionTest, ATargetContainedInTwoLocationsPicksTheFirst) {
    // "Scenes/MenuScene" and this path both contain "MenuScene". The fixture registered its own
    // first, so that one is picked.
    engine_.Scenes().Register("Scenes/MenuSceneAlternative",
                              [this](Engine::Scene&) { journal_.push_back("alternative"); }, {"Scenes"});
    Boot();
    ASSERT_TRUE(Switch(SceneName::MenuScene).HasSucceeded());
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "alternative"), 0);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "built Scenes/MenuScene"), 1);
}

TEST_F(SOSceneTransitionTest, NoMatchingLocationFailsTheSwitchAndLeavesTheOverlayUp) {
    Boot();
    Engine::Future<void> done = Switch(SceneName::RewardScene, true, true);
    ASSERT_TRUE(done.HasFailed());
    EXPECT_NE(done.ErrorMessage().find("RewardScene"), std::string::npos);
    // The location is picked after the overlay is shown, and a failed pick skips the closing step.
    // Boot is not unloaded either, so the player stays in the old scene behind the overlay.
    EXPECT_EQ(journal_, (std::vector<std::string>{"get overlay reuse", "overlay invisible", "get overlay new",
                                                  "overlay visible"}));
    EXPECT_TRUE(FullScreenLoading::Ui(engine_).GetGameObject().ActiveSelf()) << "the loading bar stays up";
    EXPECT_FALSE(transition_->IsInTransition());
}

TEST_F(SOSceneTransitionTest, AFailedLoadIsLoggedAndLaterSwitchesStillRun) {
    // Registering the name again replaces the fixture's builder, so loading this scene now throws.
    engine_.Scenes().Register("Scenes/BattleScene",
                              [](Engine::Scene&) { throw std::runtime_error("missing ship"); }, {"Scenes"});
    Boot();
    // Unlike a failed pick, a failed load still gives a succeeded future. The error appears only
    // in the log, the overlay is closed and OnLoaded is not raised.
    ASSERT_TRUE(Switch(SceneName::BattleScene).HasSucceeded());
    EXPECT_EQ(journal_, (std::vector<std::string>{"get overlay reuse", "overlay invisible",
                                                  "get overlay reuse", "overlay closed"}));
    const auto lines = EngineLines(Engine::LogType::Log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(
        lines.back().rfind(
            "[KLOG Error][SceneTransition] Scene BattleScene not loaded correctly with error Failed: ", 0),
        0u)
        << lines.back();
    EXPECT_FALSE(transition_->IsInTransition()) << "a failed load must not jam the switcher";
    journal_.clear();
    engineLog_.clear();
    ASSERT_TRUE(Switch(SceneName::MenuScene).HasSucceeded());
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Scenes/MenuScene");
    EXPECT_TRUE(EngineLines(Engine::LogType::Log).empty()) << "nothing left of the failed load to unload";
}

TEST_F(SOSceneTransitionTest, WithoutAnElementManagerTheSwitchGoesOnWithoutOverlay) {
    // The boot scene then creates its root object without a GameController, so there is no element
    // manager to ask for an overlay.
    withElements_ = false;
    Boot();
    ASSERT_TRUE(Switch(SceneName::MenuScene, true, true).HasSucceeded());
    // The journal has no overlay lines even though the overlay was requested, and OnLoaded is
    // still raised.
    EXPECT_EQ(journal_, (std::vector<std::string>{"built Scenes/MenuScene", "unloaded Boot", "OnLoaded 6"}));
}

TEST_F(SOSceneTransitionTest, TheActiveSceneIsNamedByItsMemberOrInvalid) {
    // Registered under the bare member name, without the "Scenes/" path, and loaded directly
    // through the engine, so no switch takes part.
    engine_.Scenes().Register("MenuScene", [](Engine::Scene& scene) { scene.CreateObject("x"); });
    transition_->Bind(engine_);
    engine_.Scenes().LoadSceneAsync("MenuScene");
    runner_.Step(2);
    EXPECT_EQ(transition_->Current(), SceneName::MenuScene);
    engine_.Scenes().LoadSceneAsync("Boot");
    runner_.Step(2);
    engineLog_.clear();
    // Boot has no member in the enum, so the lookup logs an error and returns Invalid instead of
    // throwing.
    EXPECT_EQ(transition_->GetSceneName(), SceneName::Invalid);
    EXPECT_EQ(EngineLines(Engine::LogType::Log),
              (std::vector<std::string>{
                  "[KLOG Error][SceneTransition] Can't find the Boot scene name in SceneName enum"}));
}

TEST_F(SOSceneTransitionTest, RestartGameUnloadsTheSwitchedSceneAndLoadsTheBootScene) {
    Boot();
    ASSERT_TRUE(Switch(SceneName::MenuScene).HasSucceeded());
    journal_.clear();
    // Kept only to compare addresses after the restart, when another GameController has taken its
    // place; it must not be dereferenced then.
    GameController* root = GameController::Instance();
    ASSERT_NE(root, nullptr);
    root->RestartApplication();
    runner_.Step(4);
    // The elements shut down while their scene is still loaded. Only after the unload is Boot
    // built again, and its new elements are then run and started.
    EXPECT_EQ(journal_, (std::vector<std::string>{"shutdown elements", "unloaded Scenes/MenuScene",
                                                  "boot built", "run elements", "started elements"}));
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_NE(GameController::Instance(), root);
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Boot");
    EXPECT_EQ(GameController::GameInitializeState(), GameController::InitializeState::Completed);
}

// The composition root gives its root object no switcher link; the restart must still go through the
// switcher, or its next switch tries to unload the scene the restart already unloaded.
TEST_F(SOSceneTransitionTest, AfterARestartWithoutALinkTheNextSwitchUnloadsOnlyTheCurrentScene) {
    // Has to be set before Boot, since the root object receives its links while that scene is
    // being built.
    linkTransition_ = false;
    Boot();
    ASSERT_TRUE(Switch(SceneName::MenuScene).HasSucceeded());
    GameController::Instance()->RestartApplication();
    runner_.Step(4);
    ASSERT_EQ(engine_.Scenes().ActiveScene()->Name(), "Boot");
    journal_.clear();
    // Cleared after the restart, so that an error found below can come only from the next switch.
    engineLog_.clear();
    ASSERT_TRUE(Switch(SceneName::BattleScene).HasSucceeded());
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Scenes/BattleScene");
    EXPECT_TRUE(EngineLines(Engine::LogType::Log).empty()) << "no false unload error";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
