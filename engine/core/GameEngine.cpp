/*
 * Wires one engine's services together, drives them frame by frame and shuts them down in a fixed
 * order. The constructor hands the clock, log and queue to the services built after them. Step
 * opens the frame's time, passes control through services and hooks, then runs the queued
 * destructions and frees the graveyard. Destroy only queues work for that pass, whereas
 * DestroyImmediate acts at once. Lookups and broadcasts walk the active objects scene by scene,
 * and both Instantiate calls share one template path that discards the tree of a builder that
 * throws.
 */
#include "engine/core/GameEngine.h"

#include <cstdlib>
#include <string>

#include "engine/assets/AssetManager.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/assets/TextResources.h"
#include "engine/async/RoutineScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PreferenceSaveBatch.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRegistry.h"

namespace Korvane::Engine {

namespace {

GameEngine* gCurrent = nullptr;

std::optional<std::filesystem::path> ResolveDataFolder(const EngineOptions& options) {
    if (options.dataFolder)
        return options.dataFolder;
    if (!options.persistentStorage)
        return std::nullopt;
    return DataFolder::DefaultLocation();
}

}  // namespace

const std::shared_ptr<ObjectTable>& Object::Table() const {
    return engine_->ObjectsShared();
}

std::weak_ptr<MainThreadQueue> Detail::MainThreadQueueOf(GameEngine& engine) {
    return engine.MainThreadShared();
}

GameEngine::GameEngine(EngineOptions options) : options_(std::move(options)) {
    clock_ = options_.clock ? options_.clock : std::make_shared<SystemClock>();
    time_.clock_ = clock_.get();
    // Both start at the same reading, so the first delta is measured from construction and not
    // from the clock's zero.
    time_.startSeconds_ = time_.lastFrameSeconds_ = clock_->MonotonicSeconds();

    // The log posts through this queue and the queue reports failures through the log, so the
    // queue is made first and gets its handler once the log exists.
    mainThread_ = std::make_shared<MainThreadQueue>();
    log_ = std::make_unique<EngineLog>(mainThread_);
    log_->SetEcho(options_.echoLog);
    mainThread_->SetErrorHandler(
        [this](std::exception_ptr e) { log_->Exception(e, "A main-thread action failed"); });

    objects_ = std::make_shared<ObjectTable>();
    workers_ = std::make_unique<WorkerPool>(std::max(0, options_.workerThreads));
    tasks_ = std::make_unique<TaskScheduler>(*clock_, time_, *log_, mainThread_, *workers_);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    templates_ = std::make_unique<TemplateRegistry>();

    assetsRoot_ = FindContentFolder(options_.assetsRoot);
    resources_ = std::make_unique<TextResources>(assetsRoot_ / "resources");
    assets_ = std::make_unique<AssetManager>(*this, assetsRoot_);
    dataAssets_ = std::make_unique<DataAssetStore>(assetsRoot_ / "data", *log_);

    dataFolder_ = std::make_unique<DataFolder>(ResolveDataFolder(options_));
    // Both branches fill both stores, so Prefs() and SecureStore() have an object to return
    // whether or not a data folder exists.
    if (options_.persistentStorage && dataFolder_->IsAvailable()) {
        preferences_ = std::make_unique<Preferences>(
            std::make_unique<FilePreferenceBackend>(dataFolder_->Path() / "preferences.json"), *log_);
        protectedStore_ =
            std::make_unique<FileProtectedStore>(dataFolder_->Path() / "protected-store", *log_);
    } else {
        preferences_ = std::make_unique<Preferences>(std::make_unique<MemoryPreferenceBackend>(), *log_);
        protectedStore_ = std::make_unique<MemoryProtectedStore>();
    }
    device_ = std::make_unique<DeviceInfo>(*clock_, *dataFolder_, *log_, options_);
    device_->BeginSession(*preferences_);

    scenes_ = std::make_unique<SceneManager>(*this);
    if (!gCurrent)
        gCurrent = this;
}

GameEngine::~GameEngine() {
    shuttingDown_ = true;
    // Worker jobs first: nothing may post to the main thread once the scene is going away.
    workers_->Stop();
    scenes_->Shutdown();
    routines_->Shutdown();
    tasks_->Shutdown();
    FreeGraveyard();
    mainThread_->Close();
    // Saved after scenes, routines and tasks have shut down, so that preferences changed during
    // their shutdown are still written.
    preferences_->SaveIfChanged();
    objects_->Clear();
    if (gCurrent == this)
        gCurrent = nullptr;
}

GameEngine* GameEngine::Current() {
    return gCurrent;
}

void GameEngine::Step() {
    if (shuttingDown_)
        return;
    // Code called by the frame could call Step again; a nested pass would advance time and run
    // destructions in the middle of the outer one.
    if (inFrame_) {
        log_->Error("Step was called from inside a frame; the nested frame is skipped");
        return;
    }
    inFrame_ = true;
    {
        // Every preference save the frame asks for is written once, at its end.
        PreferenceSaveBatch saves;
        // Comes first so that the later passes see this frame's deltas. The serial rises here, the
        // frame count only in EndFrame.
        time_.BeginFrame(clock_->MonotonicSeconds());
        mainThread_->Drain();
        tasks_->Update();
        assets_->Update();
        scenes_->Update();
        hooks_.Run(FramePhase::BeginFrame);
        RunStarts();
        RunUpdates(false);
        routines_->ResumeAfterUpdate();
        hooks_.Run(FramePhase::AfterUpdate);
        RunUpdates(true);
        hooks_.Run(FramePhase::Render);
        routines_->ResumeEndOfFrame();
        hooks_.Run(FramePhase::EndOfFrame);
        RunPendingDestroys();
        // Runs after the destructions, because destroyed objects must stay in memory until the
        // frame's passes can no longer be inside their hooks.
        FreeGraveyard();
    }
    time_.EndFrame();
    inFrame_ = false;
}

void GameEngine::RunUntilQuit() {
    // Clears an earlier request, so only a Quit() made during the loop ends it; the frame in
    // progress still finishes, including its pacing sleep.
    quitRequested_ = false;
    while (!quitRequested_) {
        const double frameStart = clock_->MonotonicSeconds();
        Step();
        // Pacing counts from the frame's start: at 50 frames per second, a Step of 5 ms leaves 15
        // ms to sleep. Zero or less runs unpaced.
        if (options_.targetFrameRate > 0)
            clock_->SleepUntil(frameStart + 1.0 / options_.targetFrameRate);
    }
}

Ref<GameObject> GameEngine::CreateObject(std::string name, GameObject* parent) {
    return MakeObject(std::move(name), nullptr, parent, false);
}

Ref<GameObject> GameEngine::Instantiate(std::string_view address, GameObject* parent) {
    return BuildFromTemplate(address, parent, nullptr, 0.0f);
}

Ref<GameObject> GameEngine::Instantiate(std::string_view address, Vec3 position, float rotation,
                                        GameObject* parent) {
    return BuildFromTemplate(address, parent, &position, rotation);
}

Ref<GameObject> GameEngine::BuildFromTemplate(std::string_view address, GameObject* parent,
                                              const Vec3* position, float rotation) {
    const TemplateBuilder* found = templates_->Find(address);
    if (!found) {
        log_->Error("No template is registered at \"" + std::string(address) + "\"");
        return {};
    }
    const TemplateBuilder builder = *found;  // the registry may change while it builds
    // Takes the last path segment without its final extension: "props/Crate.v2.tmpl" gives
    // "Crate.v2". Without a slash, npos + 1 wraps to 0 and the search for the extension starts
    // from the whole address.
    std::string_view name = address.substr(address.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    Ref<GameObject> root = MakeObject(std::string(name), nullptr, parent, true);
    if (position) {
        root->GetTransform().SetPosition(*position);
        root->GetTransform().SetRotation(rotation);
    }
    try {
        builder(*root);
    } catch (...) {
        log_->Exception(std::current_exception(),
                        "Template \"" + std::string(address) + "\" failed to build");
        // The builder may have destroyed its own root, so the handle is tested before use, here
        // and after a build that succeeds.
        if (root)
            DestroyObjectNow(*root);
        return {};
    }
    if (root)
        FinishConstruction(*root);
    return root;
}

void GameEngine::Destroy(Object* object, float delaySeconds) {
    if (!object || !object->IsAlive())
        return;
    // Due times are in scaled game time, so a time scale of 0 holds delayed destructions back. A
    // negative delay counts as 0, which is due in the next destruction pass.
    pendingDestroys_.push_back({time_.Time() + std::max(0.0f, delaySeconds), Ref<Object>(object)});
}

void GameEngine::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive())
        return;
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    } else {
        log_->Error("A scene is unloaded through the scene manager, not destroyed");
    }
}

// Due entries are moved out before anything is destroyed, because OnDisable and OnDestroy may call
// Destroy and grow the list; what they add waits for the next pass.
void GameEngine::RunPendingDestroys() {
    if (pendingDestroys_.empty())
        return;
    const double now = time_.Time();
    std::vector<Ref<Object>> due;
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& p) {
        if (!p.object)
            return true;
        if (p.due > now)
            return false;
        due.push_back(p.object);
        return true;
    });
    DestroyBatch batch(*this);
    // An object queued twice, or already destroyed along with its parent, gives null here, which
    // DestroyImmediate ignores.
    for (const auto& object : due)
        DestroyImmediate(object.Get());
}

GameObject* GameEngine::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachObject(false, [&](const GameObject& o) {
        if (o.CompareTag(tag))
            found = const_cast<GameObject*>(&o);
        // Returning false stops the walk, so the first match in scene and root order wins.
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameEngine::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    ForEachObject(false, [&](const GameObject& o) {
        if (o.CompareTag(tag))
            found.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    return found;
}

GameObject* GameEngine::Find(std::string_view pathOrName) {
    const auto slash = pathOrName.find('/');
    if (slash == std::string_view::npos) {
        GameObject* found = nullptr;
        ForEachObject(false, [&](const GameObject& o) {
            if (o.Name() == pathOrName)
                found = const_cast<GameObject*>(&o);
            return found == nullptr;
        });
        return found;
    }
    // For "Canvas/Panel/Title" the root must be named "Canvas", and "Panel/Title" is looked up
    // below it. If that fails, the search goes on to other roots of the same name.
    const std::string_view rootName = pathOrName.substr(0, slash);
    for (Scene* scene : scenes_->AllScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            GameObject& root = scene->RootAt(i);
            if (root.Name() != rootName || !root.ActiveInHierarchy())
                continue;
            Transform* t = root.GetTransform().Find(pathOrName.substr(slash + 1));
            if (t && t->GetGameObject().ActiveInHierarchy())
                return &t->GetGameObject();
        }
    }
    return nullptr;
}

void GameEngine::SetApplicationFocus(bool hasFocus) {
    hasFocus_ = hasFocus;
    Broadcast([](Component& c, bool v) { c.OnApplicationFocus(v); }, hasFocus);
}

void GameEngine::SetApplicationPause(bool paused) {
    paused_ = paused;
    Broadcast([](Component& c, bool v) { c.OnApplicationPause(v); }, paused);
}

void GameEngine::Broadcast(void (*call)(Component&, bool), bool value) {
    // Hooks may create or destroy objects, so the components are collected as handles first and
    // each is tested again just before its call. A hook that throws is logged and the rest still
    // run.
    std::vector<Ref<Component>> live;
    ForEachObject(false, [&](const GameObject& o) {
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (c.IsActiveAndEnabled())
                live.emplace_back(c);
        }
        return true;
    });
    for (const auto& ref : live) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        try {
            call(*c, value);
        } catch (...) {
            log_->Exception(std::current_exception());
        }
    }
}

}  // namespace Korvane::Engine
