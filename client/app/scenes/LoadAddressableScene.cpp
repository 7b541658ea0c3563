#include "client/app/scenes/LoadAddressableScene.h"

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

namespace {
// Owned by the engine, not by the component: the first successful load replaces the boot scene
// and with it this component.
Engine::Task<void> LoadFirstAvailable(Engine::GameEngine& engine, std::vector<std::string> priority) {
    for (const std::string& name : priority) {
        Engine::SceneLoadHandle load = engine.Scenes().LoadSceneAsync(name, Engine::LoadSceneMode::Single);
        co_await load;
        if (load.Status() == Engine::AsyncStatus::Succeeded) {
            engine.Log().Log("Scene " + load.SceneName() + " was loaded correctly");
            co_return;
        }
    }
    engine.Log().Error("Can't find any scene for loading");
}
}  // namespace

void LoadAddressableScene::Start() {
    GetEngine().Spawn(LoadFirstAvailable(GetEngine(), ScenePriority));
}

}  // namespace Korvane::CxClient
