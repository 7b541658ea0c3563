#pragma once

#include <random>
#include <string>
#include <vector>

#include "client/app/Singletons.h"
#include "client/app/scenes/SceneName.h"
#include "engine/assets/DataAsset.h"
#include "engine/async/Future.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneLoadHandle.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

class IUIElementContainer;

// The scene switcher: shows the loading bar and the waiting overlay, unloads the scene of the last
// switch, loads the target scene in its place and tells its listeners which scene has arrived.
// The scenes it switches between are those registered under its label.
class SOSceneTransition : public SOSingleton<SOSceneTransition> {
public:
    static constexpr std::string_view kAssetType = "SOSceneTransition";

    // "_sceneAddressableLable": the label of the scene registrations.
    void Read(const nlohmann::json& fields) override;
    // Binds the engine and takes the scene locations under the label (done on first use with the
    // current engine when not called).
    void Bind(Engine::GameEngine& engine);

    // Raised after a successful switch.
    Engine::Event<SceneName> OnLoaded;

    // Starts a switch; the future completes when the switch is over (with loadSync, after the
    // unload and the load) and fails when no scene location matches the target.
    Engine::Future<void> SwitchScene(SceneName target, bool showOverlay, bool loadSync);
    Engine::Task<void> SwitchSceneAsync(SceneName target, bool showOverlay, bool loadSync);
    // Unloads the scene of the last switch and loads the first scene of the build.
    Engine::Future<void> RestartGame();

    bool IsInTransition() const { return isInTransition_; }
    // The active scene's member of SceneName; Invalid (logged) when its name is none.
    SceneName Current() { return GetSceneName(); }
    SceneName GetSceneName();

    const std::string& SceneAddressableLable() const { return sceneAddressableLable_; }
    void SetSceneAddressableLable(std::string label) { sceneAddressableLable_ = std::move(label); }
    const std::vector<std::string>& Locations() const { return locations_; }

private:
    Engine::GameEngine& EngineRef();
    Engine::Task<void> RestartGameAsync();
    Engine::Task<void> Unload(bool wait);
    void OnLoadedHandler(const Engine::SceneLoadHandle& handle, SceneName target);
    void OnUnloadedHandler(const Engine::SceneLoadHandle& handle);
    static IUIElementContainer* ElementManager();
    float RandomProgress();

    Engine::GameEngine* engine_ = nullptr;
    Engine::SceneLoadHandle loadOp_;
    std::string sceneAddressableLable_;
    bool isInTransition_ = false;
    // From the first step of a switch to its end: a switch waiting for its unload is running too.
    bool switching_ = false;
    std::vector<std::string> locations_;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace Korvane::CxClient
