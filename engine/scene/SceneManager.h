#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoadHandle.h"

namespace Korvane::Engine {

class GameEngine;

// Fills a scene that is being loaded with its root objects. The objects are awoken and enabled
// only after the builder has returned, so it may configure components freely.
using SceneBuilder = std::function<void(Scene& scene)>;

// The registry of scenes by name and the loaded scenes. Loads and unloads are asynchronous: they
// take effect at the next frame, before any Start or Update of that frame. A single-mode load
// builds the new scene first; only when that succeeded does it unload every other scene (objects
// kept with DontDestroyOnLoad excepted), so a failed load leaves the current scenes as they were.
class SceneManager {
public:
    explicit SceneManager(GameEngine& engine);
    ~SceneManager();

    // Registration order is the build order: the first scene registered has build index 0.
    void Register(std::string name, SceneBuilder builder, std::vector<std::string> labels = {});
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> SceneNamesWithLabel(std::string_view label) const;

    SceneLoadHandle LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    SceneLoadHandle LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    SceneLoadHandle UnloadSceneAsync(const Ref<Scene>& scene);
    // A restart: loads the scene with build index 0 in single mode.
    SceneLoadHandle ReloadFirstScene() { return LoadSceneAsync(0, LoadSceneMode::Single); }

    // The scene new objects go to; null when no scene is loaded.
    Scene* ActiveScene() const { return active_; }
    // The active scene, made (empty, named "Untitled") when none is loaded.
    Scene& EnsureActiveScene();
    // Where an object made without a parent or scene goes: the scene being built while a scene
    // builder runs, else the active scene.
    Scene& SceneForNewObjects() { return building_ ? *building_ : EnsureActiveScene(); }
    bool SetActiveScene(const Ref<Scene>& scene);
    std::vector<Scene*> LoadedScenes() const;
    // Loaded scenes, then the scene of kept objects.
    std::vector<Scene*> AllScenes() const;
    Scene& KeptObjectsScene() { return *kept_; }
    Scene* FindLoadedScene(std::string_view name) const;

    // Raised after a scene has been loaded and its objects enabled.
    Event<Scene&, LoadSceneMode> SceneLoaded;
    // Raised after a scene's objects were destroyed, just before the scene goes.
    Event<Scene&> SceneUnloaded;
    Event<Scene*, Scene*> ActiveSceneChanged;

    // Frame step: carries out the requested loads and unloads in order.
    void Update();
    // Engine shutdown: destroys every scene with its objects.
    void Shutdown();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
        std::vector<std::string> labels;
    };
    std::unique_ptr<Scene> MakeScene(std::string name, int buildIndex);
    void RunLoad(Detail::SceneOperation& op);
    void RunUnload(Detail::SceneOperation& op);
    void DestroyScene(Scene& scene);
    void Finish(Detail::SceneOperation& op, AsyncStatus status, std::string error = {});

    GameEngine& engine_;
    std::vector<Entry> registry_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::shared_ptr<Detail::SceneOperation>> pending_;
};

}  // namespace Korvane::Engine
