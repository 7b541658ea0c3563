/*
 * Tests the loading, replacing and unloading of scenes. Scenes are registered as a name with a
 * builder function; a load request returns a handle at once, and the builder runs when the runner
 * steps the next frame, after which the handle tells success or failure. The fixture's builders
 * record their names and add one Recorder object each, so the shared journal shows which lifecycle
 * calls a scene received and in what order.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        for (const char* name : {"Boot", "LoginScene", "MenuScene", "BattleScene"}) {
            // The builders run long after this loop has ended. Capturing the name pointer is
            // enough because it points to a string literal, which lasts for the whole program.
            engine_.Scenes().Register(name,
                                      [this, name](Scene& scene) {
                                          built_.push_back(name);
                                          auto root = scene.CreateObject(std::string(name) + "Root");
                                          root->AddComponent<Recorder>(journal_);
                                      },
                                      {"scenes"});
        }
        // Makes an object before it throws, so a test can check that a half-built scene leaves
        // nothing behind. It has no label and so stays out of the label query.
        engine_.Scenes().Register("Broken", [](Scene& scene) {
            scene.CreateObject("Half");
            throw std::runtime_error("missing template");
        });
        engine_.Scenes().SceneLoaded.Subscribe(
            [this](Scene& s, LoadSceneMode) { loadedEvents_.push_back(s.Name()); });
    }
    std::vector<std::string> built_;
    std::vector<std::string> loadedEvents_;
};

TEST_F(SceneTest, ASingleModeLoadCompletesAtTheNextFrameAndReplacesTheScenes) {
    SceneLoadHandle first = engine_.Scenes().LoadSceneAsync("LoginScene");
    EXPECT_EQ(first.Status(), AsyncStatus::Running);
    EXPECT_TRUE(built_.empty()) << "loading is asynchronous";
    runner_.Step();
    ASSERT_EQ(first.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(first.GetScene()->Name(), "LoginScene");
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "LoginScene");
    // A single step produced the whole sequence, from Awake to LateUpdate, so a new object does
    // not wait a frame for its first update.
    EXPECT_EQ(journal_, (std::vector<std::string>{"LoginSceneRoot.Awake", "LoginSceneRoot.OnEnable",
                                                  "LoginSceneRoot.Start", "LoginSceneRoot.Update",
                                                  "LoginSceneRoot.LateUpdate"}))
        << "a loaded scene starts and updates within the frame that loaded it";

    auto kept = engine_.CreateObject("GameController");
    // Without this the object would belong to the login scene and be destroyed with it by the next
    // load.
    engine_.DontDestroyOnLoad(*kept);
    Ref<Scene> login = first.GetScene();
    journal_.clear();
    SceneLoadHandle menu = engine_.Scenes().LoadSceneAsync("MenuScene");
    runner_.Step();
    EXPECT_EQ(menu.Status(), AsyncStatus::Succeeded);
    EXPECT_FALSE(login) << "the old scene is gone";
    EXPECT_TRUE(kept) << "kept objects survive";
    // The journal was cleared before the load, so its first entry shows that the old scene is shut
    // down before the new one's objects wake.
    EXPECT_EQ(journal_.front(), "LoginSceneRoot.OnDisable");
    // The kept object outlives its scene, yet whatever holds it now is not counted among the
    // loaded scenes.
    EXPECT_EQ(engine_.Scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(loadedEvents_, (std::vector<std::string>{"LoginScene", "MenuScene"}));
}

TEST_F(SceneTest, AFailedLoadReportsAndLeavesTheCurrentScene) {
    runner_.Step();
    engine_.Scenes().LoadSceneAsync("LoginScene");
    runner_.Step();
    SceneLoadHandle broken = engine_.Scenes().LoadSceneAsync("Broken");
    // Requested in the same frame as the broken load: each handle must carry its own error, and
    // neither failure may remove the login scene.
    SceneLoadHandle missing = engine_.Scenes().LoadSceneAsync("Nowhere");
    runner_.Step();
    EXPECT_EQ(broken.Status(), AsyncStatus::Failed);
    EXPECT_EQ(broken.Error(), "Scene \"Broken\" failed to load: missing template");
    EXPECT_EQ(missing.Status(), AsyncStatus::Failed);
    EXPECT_EQ(missing.Error(), "Scene \"Nowhere\" is not registered");
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "LoginScene");
    // The object made before the builder threw is gone as well.
    EXPECT_EQ(engine_.Find("Half"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadsUnloadsAndTheRestart) {
    engine_.Scenes().LoadSceneAsync("LoginScene");
    // Both requests are served in one frame and in the order they were made. Served the other way
    // round, the single-mode load would replace the battle scene and leave one scene, not two.
    engine_.Scenes().LoadSceneAsync("BattleScene", LoadSceneMode::Additive);
    runner_.Step();
    EXPECT_EQ(engine_.Scenes().LoadedScenes().size(), 2u);
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "LoginScene");

    Ref<Scene> battle = engine_.Scenes().FindLoadedScene("BattleScene");
    SceneLoadHandle unload = engine_.Scenes().UnloadSceneAsync(battle);
    runner_.Step();
    EXPECT_EQ(unload.Status(), AsyncStatus::Succeeded);
    EXPECT_FALSE(battle);
    // The reference is empty by now. The request still returns a handle, and the failure is
    // reported through it on the next frame.
    SceneLoadHandle again = engine_.Scenes().UnloadSceneAsync(battle);
    runner_.Step();
    EXPECT_EQ(again.Status(), AsyncStatus::Failed);

    // Boot was registered first and so has build index 0, which makes it the scene that a restart
    // loads.
    SceneLoadHandle restart = engine_.Scenes().ReloadFirstScene();
    runner_.Step();
    EXPECT_EQ(restart.GetScene()->Name(), "Boot");
    EXPECT_EQ(restart.GetScene()->BuildIndex(), 0);
    EXPECT_EQ(engine_.Scenes().SceneNamesWithLabel("scenes"),
              (std::vector<std::string>{"Boot", "LoginScene", "MenuScene", "BattleScene"}));
}

// The target is taken by value because the coroutine outlives the call that made it. The engine is
// a reference and must outlive the task. A failed load does not throw at the co_await, so the
// status is read afterwards to choose between name and error.
Task<std::string> SwitchScene(GameEngine& engine, std::string target) {
    SceneLoadHandle handle = engine.Scenes().LoadSceneAsync(target);
    co_await handle;
    co_return handle.Status() == AsyncStatus::Succeeded ? handle.GetScene()->Name() : handle.Error();
}

TEST_F(SceneTest, ATaskCanAwaitASceneLoad) {
    Future<std::string> loaded = engine_.Spawn(SwitchScene(engine_, "MenuScene"));
    Future<std::string> failed = engine_.Spawn(SwitchScene(engine_, "Nowhere"));
    runner_.Step(2);
    EXPECT_EQ(loaded.Result(), "MenuScene");
    EXPECT_EQ(failed.Result(), "Scene \"Nowhere\" is not registered");
}

TEST_F(SceneTest, ObjectsMadeByABuilderWithoutASceneGoToTheSceneBeingBuilt) {
    engine_.Templates().Register("Assets/Prefabs/Board.prefab", [](GameObject&) {});
    // The builder ignores the scene it is given and creates through the engine, as a helper
    // without access to the scene would.
    engine_.Scenes().Register("Helpers", [this](Scene&) {
        engine_.CreateObject("Loose");
        engine_.Instantiate("Assets/Prefabs/Board.prefab");
    });
    engine_.Scenes().LoadSceneAsync("LoginScene");
    runner_.Step();
    // Loaded additively so that the login scene stays active. The new objects must therefore
    // follow the scene being built and not the active one.
    engine_.Scenes().LoadSceneAsync("Helpers", LoadSceneMode::Additive);
    runner_.Step();
    Scene* helpers = engine_.Scenes().FindLoadedScene("Helpers");
    ASSERT_NE(helpers, nullptr);
    // Both the plain object and the one made from the template are roots here; the latter is found
    // below as Board, the file name without its extension.
    EXPECT_EQ(helpers->RootCount(), 2u);
    EXPECT_EQ(engine_.Find("Board")->GetScene(), helpers);
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "LoginScene");
}

TEST_F(SceneTest, ObjectsMadeBeforeAnyLoadLiveInAnUntitledScene) {
    auto loose = engine_.CreateObject("Loose");
    EXPECT_EQ(loose->GetScene()->Name(), "Untitled");
    engine_.Scenes().LoadSceneAsync("MenuScene");
    runner_.Step();
    // The untitled scene is replaced by a single-mode load like any other.
    EXPECT_FALSE(loose);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
