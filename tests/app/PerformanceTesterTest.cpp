/*
 * Boots a small game on a headless engine and checks when the frame-rate benchmark runs, what it
 * stores under its preference key and how the stored value reaches the graphics controller. The
 * fixture registers two scenery templates and a Boot scene; loading the scene builds the service
 * tree, and the game controller then starts the services in list order. While the benchmark runs
 * it holds back the services behind it, so the stub's journal shows when it let go. The tests read
 * the saved preferences, the recorded render scales and the panel's objects.
 */
#include <gtest/gtest.h>

#include "client/app/graphics/FPSCounter.h"
#include "client/app/graphics/GraphicController.h"
#include "client/app/graphics/PerformanceTester.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/app/DisplayStub.h"
#include "tests/app/GameControllerTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Tools::PerformanceTester;
constexpr std::string_view kKey = PerformanceTester::kBenchmarkKey;

// Listed as the first base of the fixture, so these members are built before HeadlessAppTest and
// destroyed after it. The boot scene hands out the address of the journal and a reference to the
// display, which must stay valid until the game is gone.
struct BenchmarkLinks {
    std::vector<std::string> journal_;
    DisplayStub display_;
};

// The root object with the benchmark (fifth service in the game), a service after it and the
// graphics controller (eighth), on a device of a given frame rate.
class PerformanceTesterTest : public BenchmarkLinks, public HeadlessAppTest {
protected:
    PerformanceTesterTest() {
        // The state is read through static calls, so one left at Completed by an earlier test
        // could end RunUntilStarted at once.
        GameController::ResetInitializeState();
        engine_.Templates().Register("Benchmark/Ships",
                                     [](Engine::GameObject& root) { root.SetName("Ships"); });
        engine_.Templates().Register("Benchmark/Hud", [](Engine::GameObject& root) {
            root.SetName("Hud");
            root.AddComponent<Engine::Canvas>();
        });
        engine_.Scenes().Register("Boot", [this](Engine::Scene& scene) { BuildBoot(scene); });
    }
    void BuildBoot(Engine::Scene& scene) {
        Engine::Ref<Engine::GameObject> root = scene.CreateObject("GameController");
        Engine::GameObject& testerObject = *engine_.CreateObject("PerformanceTester", root.Get());
        PerformanceTester& tester = testerObject.AddComponent<PerformanceTester>();
        // Created before any scenery, so the panel is child 0 of the tester and the placed
        // templates follow as children 1 and 2.
        Engine::GameObject& panel = *engine_.CreateObject("Panel", &testerObject);
        tester.parentObject = &panel;
        tester.progressFill = &engine_.CreateObject("Fill", &panel)->AddComponent<Engine::UiImage>();
        tester.progressText = &engine_.CreateObject("Text", &panel)->AddComponent<Engine::UiText>();
        tester.completedIndicator = engine_.CreateObject("Done", &panel);
        // These names must match the templates registered in the constructor. With two of them the
        // 3000 ms of placement splits into 1500 ms waits: Ships appears after about 1.5 s, Hud
        // after about 3 s.
        tester.testObjects = {"Benchmark/Ships", "Benchmark/Hud"};
        engine_.CreateObject("LoginPageGetConfig", root.Get())
            ->AddComponent<ConnectionStub>("config", &journal_);
        Engine::GameObject& graphicsObject = *engine_.CreateObject("GraphicController", root.Get());
        auto& counter = graphicsObject.AddComponent<Tools::FPSCounter>();
        auto& graphics = graphicsObject.AddComponent<GraphicController>(display_);
        graphics.fpsCounter = &counter;
        graphics.decreaseScale = true;
        graphics.increaseScale = true;
        GameServiceList services;
        // The order of this chain is the start order. The stub has to come after the tester, or
        // its empty journal would not prove that the benchmark delays anything.
        services.FromChild<PerformanceTester>().FromChild<ConnectionStub>().FromChild<GraphicController>();
        root->AddComponent<GameController>(std::move(services));
    }
    void Boot(double fps) {
        // Set before the load so that the first frame already has the chosen length, for example
        // 1/30 s for a slow device.
        runner_.SetFrameSeconds(1.0 / fps);
        engine_.Scenes().LoadSceneAsync("Boot");
        // Three frames are enough to load the scene and, if a result is already stored, to finish
        // the whole start.
        runner_.Step(3);
    }
    PerformanceTester& Tester() { return GameController::GetService<PerformanceTester>(); }
    GraphicController& Graphics() { return GameController::GraphicController(); }
    bool RunUntilStarted(double seconds) {
        return runner_.RunUntil(
            [] {
                return GameController::GameInitializeState() == GameController::InitializeState::Completed;
            },
            seconds);
    }
    // The cast is unchecked and holds only while the engine runs on the in-memory backend. Reading
    // the raw map also shows the stored type: std::get<float> throws if the value was saved as
    // something else.
    const Engine::PreferenceMap& Saved() {
        return static_cast<Engine::MemoryPreferenceBackend&>(engine_.Prefs().Backend()).Saved();
    }
};

TEST_F(PerformanceTesterTest, AFirstStartRunsTheBenchmarkAndDelaysTheLaterServices) {
    Boot(60);
    ASSERT_TRUE(Saved().contains(kKey)) << "stored at once, so an interrupted benchmark is not repeated";
    EXPECT_EQ(std::get<float>(Saved().at(std::string(kKey))), 1.0f);
    EXPECT_TRUE(Tester().parentObject->ActiveSelf());
    EXPECT_FALSE(Tester().completedIndicator->ActiveSelf());
    EXPECT_EQ(Tester().progressText->Text(), "0%");

    runner_.RunFor(3.1);  // 3000 / n ms before each of the two placements
    Engine::GameObject& testerObject = Tester().GetGameObject();
    std::vector<std::string> placed;
    for (std::size_t i = 0; i < testerObject.ChildCount(); ++i)
        placed.push_back(testerObject.ChildAt(i).Name());
    EXPECT_EQ(placed, (std::vector<std::string>{"Panel", "Ships", "Hud"}));
    // The Hud template sets no sorting order, so this value must come from the tester.
    EXPECT_EQ(testerObject.ChildAt(2).GetComponent<Engine::Canvas>()->SortingOrder(), -1000);
    EXPECT_TRUE(journal_.empty()) << "the configuration download waits for the benchmark";

    // About 7.4 of the 10.5 seconds are left after the first 3.1, so the limit of 8 leaves a small
    // margin.
    ASSERT_TRUE(RunUntilStarted(8.0));
    EXPECT_NEAR(engine_.Time().Time(), 10.5, 0.1) << "3 + 5 + 2 + 0.5 seconds";
    EXPECT_EQ(journal_, (std::vector<std::string>{"run config", "started config"}));
    EXPECT_FALSE(Tester().parentObject->ActiveSelf()) << "the panel is hidden";
    EXPECT_TRUE(Tester().completedIndicator->ActiveSelf());
    EXPECT_EQ(Tester().progressText->Text(), "100%");
    // Gives the pending destruction a frame to take effect before the children are counted; only
    // the panel remains.
    runner_.Step();
    EXPECT_EQ(testerObject.ChildCount(), 1u) << "the test scenery is destroyed";
    EXPECT_EQ(std::get<float>(Saved().at(std::string(kKey))), 1.0f) << "a fast device keeps the full scale";
    EXPECT_TRUE(display_.renderScales.empty());
}

TEST_F(PerformanceTesterTest, ASlowDeviceStoresAtLeast08) {
    Boot(30);
    // Nothing has been run beyond the boot frames, so the limit must cover the full 10.5 seconds.
    ASSERT_TRUE(RunUntilStarted(12.0));
    EXPECT_LT(Graphics().CurrentScale(), 0.8f) << "the load lowered the scale to its floor";
    // The live scale is below 0.8 while the stored one is exactly 0.8: the lower limit applies to
    // what is saved, not to the scale in use during the load.
    EXPECT_EQ(std::get<float>(Saved().at(std::string(kKey))), 0.8f);
}

TEST_F(PerformanceTesterTest, TheStoredResultIsAppliedAtOnceOnEveryLaterStart) {
    Boot(30);
    ASSERT_TRUE(RunUntilStarted(12.0));
    journal_.clear();
    display_.renderScales.clear();
    // The second start runs at 60 frames per second, so that slow frames are not what sets the
    // scale checked below.
    runner_.SetFrameSeconds(1.0 / 60);
    GameController::Instance()->RestartApplication();
    // Cleared again so that entries written during the restart call itself do not count.
    journal_.clear();
    runner_.Step(3);
    EXPECT_EQ(GameController::GameInitializeState(), GameController::InitializeState::Completed)
        << "no benchmark: the later services start at once";
    EXPECT_EQ(journal_, (std::vector<std::string>{"run config", "started config"}));
    ASSERT_FALSE(display_.renderScales.empty());
    // The first scale sent to the display is already the stored one, with no step through other
    // values.
    EXPECT_EQ(display_.renderScales.front(), 0.8f);
    EXPECT_EQ(Graphics().CurrentScale(), 0.8f);
    EXPECT_FALSE(Tester().parentObject->ActiveSelf());
}

TEST_F(PerformanceTesterTest, AStoredFullScaleOrAnUnreadableValueLeavesTheScaleAtOne) {
    // A key that exists before the boot skips the benchmark, and 1.0 equals the default scale, so
    // the display receives no call.
    engine_.Prefs().SetFloat(kKey, 1.0f);
    Boot(60);
    ASSERT_EQ(GameController::GameInitializeState(), GameController::InitializeState::Completed);
    EXPECT_EQ(Graphics().CurrentScale(), 1.0f);
    EXPECT_TRUE(display_.renderScales.empty());

    // The presence of the key decides whether the benchmark runs, and its value decides the scale.
    // Text cannot be read as a float, so the scale stays at 1.
    engine_.Prefs().SetString(kKey, "fast");
    GameController::Instance()->RestartApplication();
    runner_.Step(3);
    ASSERT_EQ(GameController::GameInitializeState(), GameController::InitializeState::Completed);
    EXPECT_EQ(Graphics().CurrentScale(), 1.0f);
    EXPECT_TRUE(display_.renderScales.empty());
    EXPECT_EQ(engine_.Prefs().GetString(kKey), "fast") << "no benchmark ran: the key exists";
}

TEST_F(PerformanceTesterTest, ProgressMovesTheBarOverFourFifthsOfItsTime) {
    // The stored value keeps the start-up benchmark from running, so only the call below moves the
    // bar.
    engine_.Prefs().SetFloat(kKey, 1.0f);
    Boot(100);
    PerformanceTester& tester = Tester();
    tester.progressFill->SetFillAmount(0.0f);
    // The bar moves during 4/5 of 1000 ms, that is 800 ms. After 400 ms it is halfway from 0 to
    // 0.5, at 0.25; after 810 ms it has reached 0.5; the task itself ends after 1000 ms, before
    // the last check at 1010 ms.
    Engine::Future<void> progress = engine_.Spawn(tester.Progress(0.5f, 1000));
    runner_.RunFor(0.4);
    EXPECT_NEAR(tester.progressFill->FillAmount(), 0.25f, 0.02f);
    runner_.RunFor(0.41);
    EXPECT_EQ(tester.progressFill->FillAmount(), 0.5f);
    EXPECT_EQ(tester.progressText->Text(), "50%");
    EXPECT_FALSE(progress.IsDone()) << "the task lasts the whole time";
    runner_.RunFor(0.2);
    EXPECT_TRUE(progress.IsDone());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
