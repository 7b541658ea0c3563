// The usage shown in ARCHITECTURE.md, run end to end on a headless engine.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::Engine::Testing {
namespace {

// Toggles its object's first child for as long as the routine runs. ChildAt(0) is looked up on
// each pass, so that child must exist before Start runs.
class Blinker : public Component {
public:
    void Start() override { StartRoutine(Blink(0.5f)); }

private:
    Routine Blink(float period) {
        for (;;) {
            GameObject& light = GetGameObject().ChildAt(0);
            light.SetActive(!light.ActiveSelf());
            co_await WaitForSeconds{period};
        }
    }
};

class ConfigLoader : public Component {
public:
    // Loads the file, waits a little and returns its text as a coroutine. A failed load becomes an
    // exception carrying the loader's error text, so Result() is read only after a success.
    Task<std::string> Run() {
        CancellationSource timeout(GetEngine(), 10.0);
        AssetHandle<TextAsset> file = GetEngine().Assets().LoadAsync<TextAsset>("Assets/Config/General.json");
        co_await file;
        if (!file.Succeeded())
            throw std::runtime_error(file.Error());
        co_await GetEngine().Delay(0.2, timeout.Token());
        co_return file.Result()->Text();
    }
};

TEST(Usage, TheDocumentedExampleRuns) {
    TempFolder assets;
    std::filesystem::create_directories(assets.Path() / "Config");
    // The stream is a temporary, flushed and closed at the end of this statement, so the whole
    // file is on disk before the engine is built.
    std::ofstream(assets.Path() / "Config" / "General.json") << R"({"forceUpdateVersion":"1.0"})";
    EngineOptions options = HeadlessRunner::DefaultOptions();
    options.assetsRoot = assets.Path();
    HeadlessRunner runner(options);
    GameEngine& engine = runner.Engine();

    engine.Templates().Register("Assets/Prefabs/HUD/Bar.prefab", [](GameObject& root) {
        // Light becomes child 0, the one Blinker toggles.
        root.GetEngine().CreateObject("Light", &root);
        root.AddComponent<Blinker>();
    });
    engine.Scenes().Register("LoginScene", [](Scene& scene) { scene.CreateObject("GameController"); });
    SceneLoadHandle login = engine.Scenes().LoadSceneAsync("LoginScene");
    runner.Step();
    ASSERT_EQ(login.Status(), AsyncStatus::Succeeded);

    GameObject* controller = engine.Find("GameController");
    ASSERT_NE(controller, nullptr);
    auto& loader = controller->AddComponent<ConfigLoader>();
    Future<std::string> config = loader.StartTask(loader.Run());
    Ref<GameObject> bar = engine.Instantiate("Assets/Prefabs/HUD/Bar.prefab");
    Ref<GameObject> light(&bar->ChildAt(0));

    runner.Step();  // Start: the first toggle
    EXPECT_FALSE(light->ActiveSelf());
    // The first toggle switched the light off. 0.51 s spans one 0.5 s wait but not two, so one
    // more toggle switches it back on. The same run outlasts the loader's 0.2 s delay.
    runner.RunFor(0.51);
    EXPECT_TRUE(light->ActiveSelf());
    ASSERT_TRUE(config.IsDone());
    EXPECT_EQ(config.Result(), R"({"forceUpdateVersion":"1.0"})");
}

}  // namespace
}  // namespace Korvane::Engine::Testing
