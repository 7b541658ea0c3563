/*
 * Drives the application's root object through start-up, failure, restart and connection loss,
 * using stub services. A registered "Boot" scene builds the stubs and the root, and Boot() loads
 * it and steps the engine. The stubs write into one shared journal, so the order of starts and
 * stops across services can be compared as a list. Delays and failures are chosen by service name
 * and are read while the scene is being built, so a test must set them before Boot() or before a
 * restart.
 */
#include <gtest/gtest.h>

#include <set>

#include "client/app/analytics/AnalyticsManager.h"
#include "tests/app/GameControllerTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using State = GameController::InitializeState;

// Outlives the engine, whose shutdown still reaches the root object's links.
struct GameControllerLinksFixture {
    // Shared by all stubs through a pointer, which is what makes the order between different
    // services visible.
    std::vector<std::string> journal_;
    Analytics::LocalAnalyticsBackend analytics_;
    RetryLoginStub retry_;
    BattleFlagStub battle_;
    ClientLogRecorder log_;
};

// The order of the bases matters: they are destroyed in reverse, so HeadlessAppTest goes first
// while the journal and the links still exist. Swapping them would leave the shutdown with
// dangling pointers.
class GameControllerTest : public GameControllerLinksFixture, public HeadlessAppTest {
protected:
    GameControllerTest() {
        // The state is static and would otherwise carry over from the previous test in the same
        // process.
        GameController::ResetInitializeState();
        // Only registers the builder. It runs when the scene is loaded, and again after a restart,
        // each time with the current contents of the maps below.
        engine_.Scenes().Register("Boot", [this](Engine::Scene& scene) { BuildBoot(scene); });
    }

    // The first scene: the language selector and the connection in the scene, the root object with
    // the element manager and the benchmark below it.
    void BuildBoot(Engine::Scene& scene) {
        Make<LanguageSelectorStub>(*scene.CreateObject("LanguageSelector"), "selector");
        Make<ConnectionStub>(*scene.CreateObject("NetCtrl"), "connection");
        Engine::Ref<Engine::GameObject> root = scene.CreateObject("GameController");
        Make<ElementManagerStub>(*engine_.CreateObject("UIElementManager", root.Get()), "elements");
        Make<BenchmarkStub>(*engine_.CreateObject("PerformanceTester", root.Get()), "benchmark");
        // The order of this list is the start order, and the reverse is the stop order. The
        // element manager is registered under its interface, so it is found by that type and not
        // by the stub's.
        GameServiceList services;
        services.FromScene<LanguageSelectorStub>()
            .FromChild<IUIElementContainer, ElementManagerStub>()
            .Created<Analytics::AnalyticsManager>(
                [this] { return std::make_unique<Analytics::AnalyticsManager>(analytics_); })
            .FromScene<ConnectionStub>()
            .FromChild<BenchmarkStub>();
        // Added last, once the services it looks for in the scene and among its children exist.
        root->AddComponent<GameController>(std::move(services),
                                           GameControllerLinks{nullptr, &retry_, &battle_});
    }
    // A name without an entry keeps the stub's defaults: no delay and no failure. The settings are
    // applied after AddComponent, which is early enough because the root that runs the services is
    // added later.
    template <class T>
    T& Make(Engine::GameObject& object, const std::string& name) {
        T& service = object.AddComponent<T>(name, &journal_);
        if (auto it = runSeconds_.find(name); it != runSeconds_.end())
            service.runSeconds = it->second;
        service.failRun = failRun_.contains(name);
        service.failShutdown = failShutdown_.contains(name);
        return service;
    }
    void Boot() {
        engine_.Scenes().LoadSceneAsync("Boot");
        runner_.Step(3);
    }
    // The root hands out the interface. The cast to a reference throws if the service is not the
    // stub, so a wrong registration cannot go unnoticed.
    ElementManagerStub& Elements() {
        return dynamic_cast<ElementManagerStub&>(GameController::UIElementManager());
    }

    // Keyed by the name given to Make, such as "elements", and not by type or object name.
    std::map<std::string, double> runSeconds_;
    std::set<std::string> failRun_, failShutdown_;
};

// One line for each service in start order, naming the type it is registered under. That is why
// the second line shows the interface and not ElementManagerStub.
const std::vector<std::string> kRunLines = {
    "[KLOG Log][GameController] RUN: Korvane.CxClient.Testing.LanguageSelectorStub",
    "[KLOG Log][GameController] RUN: Korvane.CxClient.IUIElementContainer",
    "[KLOG Log][GameController] RUN: Korvane.CxClient.Analytics.AnalyticsManager",
    "[KLOG Log][GameController] RUN: Korvane.CxClient.Testing.ConnectionStub",
    "[KLOG Log][GameController] RUN: Korvane.CxClient.Testing.BenchmarkStub",
};

TEST_F(GameControllerTest, ServicesStartOneAfterAnotherInRegistrationOrder) {
    runSeconds_["elements"] = 1.0;
    runSeconds_["benchmark"] = 2.0;
    Boot();
    EXPECT_EQ(journal_, (std::vector<std::string>{"run selector", "started selector", "run elements"}))
        << "a waiting service delays every later one";
    EXPECT_EQ(GameController::GameInitializeState(), State::Started);
    // Just over the 1.0 second wait of "elements". The connection has no delay and finishes at
    // once, so start-up then stops at the 2.0 second benchmark.
    runner_.RunFor(1.1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"run selector", "started selector", "run elements",
                                                  "started elements", "run connection", "started connection",
                                                  "run benchmark"}));
    // The analytics manager is the real class and writes nothing to the journal, so its call to
    // the backend is the evidence that it ran.
    EXPECT_EQ(analytics_.CallsOf("DesignEvents").size(), 1u) << "the analytics manager ran between them";
    EXPECT_EQ(GameController::GameInitializeState(), State::Started);
    runner_.RunFor(2.1);
    EXPECT_EQ(journal_.back(), "started benchmark");
    EXPECT_EQ(GameController::GameInitializeState(), State::Completed);
    EXPECT_EQ(log_.lines, kRunLines);
}

TEST_F(GameControllerTest, TheRootSurvivesSceneLoadsAndServicesAreFoundUnderTheirKeys) {
    Boot();
    engine_.Scenes().Register("MenuScene", [](Engine::Scene& scene) { scene.CreateObject("Menu"); });
    engine_.Scenes().LoadSceneAsync("MenuScene");
    runner_.Step(2);
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_EQ(GameController::Instance()->GetGameObject().GetScene(), &engine_.Scenes().KeptObjectsScene());
    EXPECT_NO_THROW(GameController::UIElementManager());
    EXPECT_NO_THROW(GameController::AnalyticsManager());
    // The benchmark sits below the root and is kept along with it, unlike the connection, which
    // was an object of the first scene.
    EXPECT_NE(GameController::TryGetService<BenchmarkStub>(), nullptr);
    EXPECT_THROW(GameController::GetService<ElementManagerStub>(), std::out_of_range)
        << "a service is found only under its key type";
    // An unregistered type gives out_of_range, while a registered service whose object has gone
    // gives MissingObjectError. Callers can tell the two apart.
    EXPECT_THROW(GameController::GraphicController(), std::out_of_range);
    EXPECT_THROW(GameController::GetService<ConnectionStub>(), Engine::MissingObjectError)
        << "the connection lived in the first scene, which has gone";
}

TEST_F(GameControllerTest, GetServiceWithoutARootFails) {
    // Boot() is not called here, so there is no root. GetService throws in that case, while
    // TryGetService returns null.
    EXPECT_EQ(GameController::Instance(), nullptr);
    EXPECT_THROW(GameController::GetService<IUIElementContainer>(), std::logic_error);
    EXPECT_EQ(GameController::TryGetService<IUIElementContainer>(), nullptr);
}

TEST_F(GameControllerTest, ASecondRootStaysInert) {
    Boot();
    // Baseline taken after the first start-up, so any further journal entry must come from the
    // second root.
    const std::size_t ran = journal_.size();
    engine_.Scenes().Register("Second", [this](Engine::Scene& scene) {
        Engine::Ref<Engine::GameObject> root = scene.CreateObject("GameController");
        Make<BenchmarkStub>(*engine_.CreateObject("PerformanceTester", root.Get()), "second benchmark");
        GameServiceList services;
        services.FromChild<BenchmarkStub>();
        root->AddComponent<GameController>(std::move(services),
                                           GameControllerLinks{nullptr, &retry_, &battle_});
    });
    GameController* first = GameController::Instance();
    // Loaded additively, so the second root appears while the first scene is still loaded.
    engine_.Scenes().LoadSceneAsync("Second", Engine::LoadSceneMode::Additive);
    runner_.Step(3);
    EXPECT_EQ(GameController::Instance(), first);
    EXPECT_EQ(journal_.size(), ran) << "no second start-up";
    EXPECT_EQ(retry_.subscriptions, 1) << "no second RetryLogin subscription";
    auto roots = engine_.FindObjectsOfType<GameController>(true);
    // The second root still exists as an object, but it holds no services and has begun no
    // creation task.
    ASSERT_EQ(roots.size(), 2u);
    for (GameController* root : roots) {
        if (root != first) {
            EXPECT_TRUE(root->Services().empty());
            EXPECT_FALSE(root->Creation().IsValid());
        }
    }
    EXPECT_EQ(log_.lines, kRunLines);
}

TEST_F(GameControllerTest, AFailingServiceStopsTheStartUpThere) {
    failRun_.insert("elements");
    Boot();
    runner_.RunFor(1.0);
    // "started elements" is absent because the stub throws before writing it, and nothing
    // registered after it appears.
    EXPECT_EQ(journal_, (std::vector<std::string>{"run selector", "started selector", "run elements"}));
    EXPECT_TRUE(analytics_.Calls().empty()) << "later services are not started";
    EXPECT_EQ(GameController::GameInitializeState(), State::Started) << "the login page keeps waiting";
    // The failure line carries the text "Error" but is found among the engine's lines of type Log,
    // where it is the only one.
    const auto lines = EngineLines(Engine::LogType::Log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[KLOG Error][GameController] Application start-up failed: elements could not start");
    EXPECT_TRUE(GameController::Instance()->Creation().HasSucceeded())
        << "the failure is reported, not rethrown";
}

TEST_F(GameControllerTest, ARestartStopsServicesInReverseOrderAndStartsANewRootAfresh) {
    Boot();
    ASSERT_EQ(GameController::GameInitializeState(), State::Completed);
    GameController* first = GameController::Instance();
    // Becomes false once the object is destroyed, so it can be tested after the restart, when the
    // raw pointer first must no longer be used.
    Engine::Ref<Engine::GameObject> firstObject(&first->GetGameObject());
    journal_.clear();
    log_.lines.clear();
    // Takes effect only for the benchmark built by the restart, because Make reads the map when it
    // creates the stub. The delay leaves time to observe the Restarting state.
    runSeconds_["benchmark"] = 1.0;

    first->RestartApplication();
    EXPECT_FALSE(firstObject) << "the root is destroyed at once";
    EXPECT_EQ(GameController::Instance(), nullptr);
    // Exactly the reverse of the start order. The analytics manager is stopped as well or not
    // without showing here, since it does not write to the journal.
    EXPECT_EQ(journal_, (std::vector<std::string>{"shutdown benchmark", "shutdown connection",
                                                  "shutdown elements", "shutdown selector"}));
    EXPECT_TRUE(retry_.listeners.empty()) << "the RetryLogin listener is removed";
    EXPECT_EQ(GameController::GameInitializeState(), State::Restarting);

    journal_.clear();
    runner_.Step(3);
    ASSERT_NE(GameController::Instance(), nullptr);
    // A second start-up stays in Restarting until it completes, where a first one shows Started.
    EXPECT_EQ(GameController::GameInitializeState(), State::Restarting)
        << "not ready until every service has run";
    runner_.RunFor(1.1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"run selector", "started selector", "run elements",
                                                  "started elements", "run connection", "started connection",
                                                  "run benchmark", "started benchmark"}));
    EXPECT_EQ(GameController::GameInitializeState(), State::Completed);
    EXPECT_EQ(log_.lines, kRunLines);
    EXPECT_EQ(retry_.listeners.size(), 1u);
}

TEST_F(GameControllerTest, AFailingShutdownStopsTheRestartAndReachesTheCaller) {
    failShutdown_.insert("connection");
    Boot();
    journal_.clear();
    EXPECT_THROW(GameController::Instance()->RestartApplication(), std::runtime_error);
    // The stub writes its line before it throws, so "shutdown connection" is present. The element
    // manager and the selector come later in the reverse order and are not reached.
    EXPECT_EQ(journal_, (std::vector<std::string>{"shutdown benchmark", "shutdown connection"}));
    EXPECT_NE(GameController::Instance(), nullptr) << "the root is not destroyed";
}

TEST_F(GameControllerTest, RetryLoginInABattleOnlyClearsTheFlagThenShowsTheConnectErrorDialog) {
    Boot();
    journal_.clear();
    // The first message finds the flag set and uses it up, so the second, identical message takes
    // the dialog path.
    battle_.flag = true;
    retry_.Raise("NetCtrl");
    EXPECT_FALSE(battle_.flag);
    EXPECT_TRUE(journal_.empty()) << "no dialog in a battle";
    EXPECT_EQ(log_.lines.back(), "[KLOG Log][GameController] Disconnect Sender: NetCtrl");

    retry_.Raise("NetCtrl");
    // The missing " top" suffix shows that the dialog was requested with top set to false.
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"get dialog reuse", "dialog UI/UIE_ConnectError UI/UIE_Retry"}));
    EXPECT_FALSE(Elements().dialog.shown.OnClickSecondBtn) << "one button";

    journal_.clear();
    // The click restarts the application and destroys the element manager that owns this dialog,
    // so the checks after it read the fixture's journal.
    Elements().dialog.ClickFirstButton();
    EXPECT_EQ(journal_.front(), "dialog closed at once");
    EXPECT_EQ(journal_[1], "shutdown benchmark") << "the button restarts the application";
    EXPECT_EQ(GameController::GameInitializeState(), State::Restarting);
    runner_.Step(3);
    EXPECT_EQ(GameController::GameInitializeState(), State::Completed);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
