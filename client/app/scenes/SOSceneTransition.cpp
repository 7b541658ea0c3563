/*
 * Replaces the current scene with the one named by a SceneName member. SwitchScene spawns a task
 * that starts the loading bar, unloads the scene held in loadOp_, finds a location containing the
 * member's name and loads it; OnLoadedHandler then closes the overlay, reports the result and
 * completes the bar. loadOp_ carries the loaded scene over to the next switch or restart, where
 * Unload consumes it. Read has to run before Bind, because the label it stores selects the
 * locations.
 */
#include "client/app/scenes/SOSceneTransition.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/UIElementContainer.h"
#include "client/app/scenes/FullScreenLoading.h"
#include "engine/core/GameEngine.h"
#include "shared/rules/EnumText.h"

namespace Korvane::CxClient {

using Korvane::Utility::Log;

namespace {
constexpr const char* kSection = "SceneTransition";

std::string StatusText(Engine::AsyncStatus status) {
    switch (status) {
        case Engine::AsyncStatus::None:
            return "None";
        case Engine::AsyncStatus::Running:
            return "Running";
        case Engine::AsyncStatus::Succeeded:
            return "Succeeded";
        case Engine::AsyncStatus::Failed:
            return "Failed";
    }
    return "Unknown";
}

// The member of SceneName spelled exactly like the name, if any.
std::optional<SceneName> ParseSceneName(std::string_view name) {
    for (const auto& member : CxShared::Serialization::EnumMembers<SceneName>()) {
        if (member.name == name)
            return member.value;
    }
    return std::nullopt;
}
}  // namespace

void SOSceneTransition::Read(const nlohmann::json& fields) {
    sceneAddressableLable_ = fields.value("_sceneAddressableLable", std::string());
}

void SOSceneTransition::Bind(Engine::GameEngine& engine) {
    // The locations are looked up once here, so a label read later has no effect until the next
    // Bind.
    engine_ = &engine;
    isInTransition_ = false;
    locations_ = engine.Scenes().SceneNamesWithLabel(sceneAddressableLable_);
}

Engine::GameEngine& SOSceneTransition::EngineRef() {
    // Binds to the current engine on first use when nobody has called Bind.
    if (!engine_) {
        Engine::GameEngine* current = Engine::GameEngine::Current();
        if (!current)
            throw std::logic_error("The scene transition has no engine");
        Bind(*current);
    }
    return *engine_;
}

IUIElementContainer* SOSceneTransition::ElementManager() {
    return GameController::TryGetService<IUIElementContainer>();
}

float SOSceneTransition::RandomProgress() {
    // Both ends included.
    std::uniform_real_distribution<float> range(0.1f, std::nextafter(0.8f, 1.0f));
    // The distribution excludes its upper bound, so the bound is the next float above 0.8, which
    // lets 0.8 itself come up.
    return range(random_);
}

Engine::Future<void> SOSceneTransition::SwitchScene(SceneName target, bool showOverlay, bool loadSync) {
    return EngineRef().Spawn(SwitchSceneAsync(target, showOverlay, loadSync));
}

Engine::Task<void> SOSceneTransition::SwitchSceneAsync(SceneName target, bool showOverlay, bool loadSync) {
    Engine::GameEngine& engine = EngineRef();
    // Two flags are needed: switching_ covers this coroutine until it ends, while isInTransition_
    // covers a load that outlives it when loadSync is false. A refused call ends quietly, and its
    // future completes without a scene change.
    if (isInTransition_ || switching_)
        co_return;
    switching_ = true;
    // Clears the flag on every way out, including the exception for a missing location; otherwise
    // no later switch could start.
    struct SwitchEnd {
        bool& flag;
        ~SwitchEnd() { flag = false; }
    } end{switching_};
    FullScreenLoading::SetProgress(engine, RandomProgress());
    if (IUIElementContainer* elements = ElementManager()) {
        if (IWaitingOverlay* overlay = elements->GetWaitingOverlay(true, false))
            overlay->EnableOverlay(true);
    }
    co_await Unload(loadSync);
    if (showOverlay) {
        if (IUIElementContainer* elements = ElementManager()) {
            if (IWaitingOverlay* overlay = elements->GetWaitingOverlay(false, false))
                overlay->EnableOverlay(false);
        }
    }
    const std::string name = CxShared::EnumText(target);
    const std::string* location = nullptr;
    // The first location that contains the name wins, so if one member's name is part of
    // another's, the order of the locations decides.
    for (const std::string& candidate : locations_) {
        if (candidate.find(name) != std::string::npos) {
            location = &candidate;
            break;
        }
    }
    // isInTransition_ is not set yet, so this exception leaves no load marked as pending.
    if (!location)
        throw std::runtime_error("No scene location under \"" + sceneAddressableLable_ + "\" contains " +
                                 name);

    Engine::SceneLoadHandle load = engine.Scenes().LoadSceneAsync(*location, Engine::LoadSceneMode::Single);
    // Kept so that the next Unload knows which scene to remove.
    loadOp_ = load;
    isInTransition_ = true;
    Engine::Future<void> done = load.Completion();
    if (loadSync) {
        co_await done;
        OnLoadedHandler(load, target);
    } else {
        // The lambda captures nothing and takes its state as parameters, which are stored in the
        // coroutine's frame; captures would die with the temporary lambda at the end of this
        // statement. self is a reference, so this object must outlive the load.
        engine.Spawn([](SOSceneTransition& self, Engine::SceneLoadHandle handle,
                        SceneName scene) -> Engine::Task<void> {
            co_await handle;
            self.OnLoadedHandler(handle, scene);
        }(*this, load, target));
    }
}

Engine::Task<void> SOSceneTransition::Unload(bool wait) {
    // Nothing is held before the first switch or after a failed load.
    if (!loadOp_.IsValid())
        co_return;
    Engine::GameEngine& engine = EngineRef();
    Engine::SceneLoadHandle unload = engine.Scenes().UnloadSceneAsync(loadOp_.GetScene());
    // The handle of the loaded scene goes with its unload.
    auto finish = [](SOSceneTransition& self, Engine::SceneLoadHandle handle) -> Engine::Task<void> {
        co_await handle;
        self.OnUnloadedHandler(handle);
    };
    // Released only after GetScene has been read from it. From here on, another Unload finds
    // nothing to do.
    loadOp_.Release();
    // Spawned even when nobody waits, so that a failed unload is still logged.
    Engine::Future<void> done = engine.Spawn(finish(*this, unload));
    if (wait)
        co_await done;
}

// The scene is named by the target of the switch: its location only contains the member's name.
void SOSceneTransition::OnLoadedHandler(const Engine::SceneLoadHandle& handle, SceneName target) {
    if (IUIElementContainer* elements = ElementManager()) {
        if (IWaitingOverlay* overlay = elements->GetWaitingOverlay(true, false))
            overlay->Close(false);
    }
    const std::string name = CxShared::EnumText(target);
    if (handle.Status() == Engine::AsyncStatus::Succeeded) {
        Log::Print("On Scene Loaded " + name, kSection);
        // Subscribers run while isInTransition_ is still true, so a switch that reaches its check
        // during this call is refused.
        OnLoaded.Invoke(target);
        isInTransition_ = false;
        FullScreenLoading::Complete(EngineRef());
    } else {
        Log::Error(fmt::format("Scene {} not loaded correctly with error {}: {}", name,
                               StatusText(handle.Status()), handle.Error()),
                   kSection);
        // Nothing was loaded: the next switch has no scene to unload and must not wait for this one.
        loadOp_.Release();
        isInTransition_ = false;
        // The bar is completed after a failure too; otherwise it would stay on screen short of its
        // end.
        FullScreenLoading::Complete(EngineRef());
    }
}

void SOSceneTransition::OnUnloadedHandler(const Engine::SceneLoadHandle& handle) {
    if (handle.Status() == Engine::AsyncStatus::Succeeded)
        return;
    Log::Error(fmt::format("Scene {} can't unloaded correctly with error {}: {}",
                           CxShared::EnumText(GetSceneName()), StatusText(handle.Status()), handle.Error()),
               kSection);
}

SceneName SOSceneTransition::GetSceneName() {
    Engine::Scene* active = EngineRef().Scenes().ActiveScene();
    // With no active scene the name is empty and goes through the same lookup. A name that matches
    // no member exactly, including case, is logged and gives Invalid.
    const std::string name = active ? active->Name() : std::string();
    if (std::optional<SceneName> parsed = ParseSceneName(name))
        return *parsed;
    Log::Error("Can't find the " + name + " scene name in SceneName enum", kSection);
    return SceneName::Invalid;
}

Engine::Future<void> SOSceneTransition::RestartGame() {
    return EngineRef().Spawn(RestartGameAsync());
}

Engine::Task<void> SOSceneTransition::RestartGameAsync() {
    // Waits for the unload to finish before the first scene is reloaded. A failed unload is only
    // logged, so the restart goes on.
    co_await Unload(true);
    Engine::SceneLoadHandle boot = EngineRef().Scenes().ReloadFirstScene();
    co_await boot;
}

}  // namespace Korvane::CxClient
