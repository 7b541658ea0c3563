#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/async/Future.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Korvane::Engine {

class IClock;
class MainThreadQueue;
class WorkerPool;
class RoutineScheduler;
class SceneManager;
class TemplateRegistry;
class AssetManager;
class DataAssetStore;
class TextResources;
class DataFolder;
class Preferences;
class ProtectedStore;
class DeviceInfo;

// One engine instance: the frame loop and everything it drives. A game makes one for the
// process; a test makes one, steps it and throws it away. Nothing of it is global: Current()
// only points at the first instance alive, for the few static helpers of the game that need it.
//
// A frame (Step) runs, in order: the main-thread queue; task waits; finished asset loads; scene
// loads; the BeginFrame hooks; Start of new components; Update; routines waiting for the next
// frame, for seconds or for a predicate; the AfterUpdate hooks; LateUpdate; the Render hooks;
// routines waiting for the end of the frame; the EndOfFrame hooks; end-of-frame and due delayed
// destruction.
class GameEngine {
public:
    explicit GameEngine(EngineOptions options = {});
    ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    static GameEngine* Current();

    // Services.
    IClock& Clock() const { return *clock_; }
    FrameTime& Time() { return time_; }
    const FrameTime& Time() const { return time_; }
    EngineLog& Log() { return *log_; }
    MainThreadQueue& MainThread() { return *mainThread_; }
    const std::shared_ptr<MainThreadQueue>& MainThreadShared() const { return mainThread_; }
    ObjectTable& Objects() { return *objects_; }
    const std::shared_ptr<ObjectTable>& ObjectsShared() const { return objects_; }
    RoutineScheduler& Routines() { return *routines_; }
    TaskScheduler& Tasks() { return *tasks_; }
    SceneManager& Scenes() { return *scenes_; }
    TemplateRegistry& Templates() { return *templates_; }
    AssetManager& Assets() { return *assets_; }
    DataAssetStore& DataAssets() { return *dataAssets_; }
    TextResources& Resources() { return *resources_; }
    DataFolder& Data() { return *dataFolder_; }
    Preferences& Prefs() { return *preferences_; }
    ProtectedStore& SecureStore() { return *protectedStore_; }
    DeviceInfo& Device() { return *device_; }
    FrameHooks& Hooks() { return hooks_; }
    const EngineOptions& Options() const { return options_; }
    // The folder of the authored assets: the option, else CORSALIS_ASSETS_DIR, else the built-in one.
    const std::filesystem::path& AssetsRoot() const { return assetsRoot_; }

    // The frame loop.
    void Step();
    // Steps frames paced to the target frame rate until Quit() is called.
    void RunUntilQuit();
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void SetTargetFrameRate(int framesPerSecond) { options_.targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return options_.targetFrameRate; }

    // Scene objects. A new object goes into the parent's scene, else the active scene.
    Ref<GameObject> CreateObject(std::string name, GameObject* parent = nullptr);
    // An object tree built by the template registered under the address; null when there is none
    // (logged). With a position and rotation the root is placed there in world space.
    Ref<GameObject> Instantiate(std::string_view address, GameObject* parent = nullptr);
    Ref<GameObject> Instantiate(std::string_view address, Vec3 position, float rotation,
                                GameObject* parent = nullptr);

    // Destroys a scene object (with its children and components) or a component: at the end of
    // the frame, or once `delaySeconds` of scaled time have passed. It stays usable until then.
    void Destroy(Object* object, float delaySeconds = 0.0f);
    template <class T>
    void Destroy(const Ref<T>& object, float delaySeconds = 0.0f) {
        Destroy(static_cast<Object*>(object.Get()), delaySeconds);
    }
    // Destroys now: OnDisable and OnDestroy run before this returns, and every handle tests as
    // absent. The memory is kept until the frame's end, so a hook that destroys its own object
    // may still return safely.
    void DestroyImmediate(Object* object);
    template <class T>
    void DestroyImmediate(const Ref<T>& object) {
        DestroyImmediate(static_cast<Object*>(object.Get()));
    }
    // Keeps a root object (moved to the root if it is a child) across single-mode scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Searches every loaded scene, the kept objects last.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    GameObject* FindWithTag(std::string_view tag);
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // An active object by name, or by a path of names from a root ("Canvas/Panel").
    GameObject* Find(std::string_view pathOrName);

    // Application state, reported by the platform layer.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    bool HasFocus() const { return hasFocus_; }
    bool IsPaused() const { return paused_; }

    // Tasks.
    template <class T>
    Future<T> Spawn(Task<T> task) {
        return tasks_->Spawn(std::move(task));
    }
    DelayAwaiter Delay(double seconds, CancellationToken token = {}) {
        return DelayAwaiter(tasks_->Hub(), mainThread_, seconds, std::move(token));
    }
    NextFrameAwaiter NextFrameAsync() { return NextFrameAwaiter(tasks_->Hub()); }
    // Awaitable: runs `work` on a worker thread and resumes on the main thread with its result.
    // `work` must not touch scene objects.
    template <class F>
    auto RunInBackground(F work) {
        using R = std::invoke_result_t<F>;
        return Detail::BackgroundAwaiter<R>(*tasks_, std::function<R()>(std::move(work)));
    }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Object;

    struct UpdateEntry {
        int order;
        std::uint64_t sequence;
        ObjectId id;
        Component* component;
    };
    struct PendingDestroy {
        double due;
        Ref<Object> object;
    };

    // Collects the destructions made while it lives and detaches them in one sweep at its end.
    class DestroyBatch {
    public:
        explicit DestroyBatch(GameEngine& engine);
        ~DestroyBatch();
        DestroyBatch(const DestroyBatch&) = delete;
        DestroyBatch& operator=(const DestroyBatch&) = delete;

    private:
        GameEngine& engine_;
        std::vector<GameObject*> roots_;
        bool owner_ = false;
    };

    void Register(Object& object);
    void Unregister(Object& object);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component);
    Ref<GameObject> MakeObject(std::string name, Scene* scene, GameObject* parent, bool constructing);
    Ref<GameObject> BuildFromTemplate(std::string_view address, GameObject* parent, const Vec3* position,
                                      float rotation);
    void MoveObject(GameObject& object, GameObject* newParent, Scene* newScene, int siblingIndex);
    void FinishConstruction(GameObject& root);

    // Lifecycle.
    static bool ComputeActive(const GameObject& object);
    void RefreshActive(GameObject& root);
    void SyncComponent(Component& component);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Bury(std::unique_ptr<Object> object);
    void FreeGraveyard();

    // Frame passes.
    void RunStarts();
    void RunUpdates(bool late);
    void PrepareList(std::vector<UpdateEntry>& list, std::vector<UpdateEntry>& pending, bool late);
    void RunPendingDestroys();
    void Broadcast(void (*call)(Component&, bool), bool value);
    template <class F>
    void ForEachObject(bool includeInactive, F&& visit);

    EngineOptions options_;
    std::filesystem::path assetsRoot_;
    std::shared_ptr<IClock> clock_;
    FrameTime time_;
    std::shared_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<EngineLog> log_;
    std::shared_ptr<ObjectTable> objects_;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TemplateRegistry> templates_;
    std::unique_ptr<TextResources> resources_;
    std::unique_ptr<AssetManager> assets_;
    std::unique_ptr<DataAssetStore> dataAssets_;
    std::unique_ptr<DataFolder> dataFolder_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<ProtectedStore> protectedStore_;
    std::unique_ptr<DeviceInfo> device_;
    std::unique_ptr<SceneManager> scenes_;
    FrameHooks hooks_;

    std::vector<UpdateEntry> updates_, lateUpdates_, pendingUpdates_, pendingLateUpdates_;
    std::size_t deadUpdates_ = 0, deadLateUpdates_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<GameObject*>* batch_ = nullptr;
    std::uint64_t nextSequence_ = 1;
    bool hasFocus_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    bool inFrame_ = false;
};

template <class T>
Future<T> Component::StartTask(Task<T> task) {
    ownsTasks_ = true;
    return GetEngine().Tasks().Spawn(std::move(task), Id());
}

}  // namespace Korvane::Engine

#include "engine/scene/SceneManager.h"

namespace Korvane::Engine {

template <class F>
void GameEngine::ForEachObject(bool includeInactive, F&& visit) {
    for (Scene* scene : scenes_->AllScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (!scene->RootAt(i).Walk(includeInactive, visit))
                return;
        }
    }
}

template <class T>
std::vector<T*> GameEngine::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    ForEachObject(includeInactive, [&](const GameObject& o) {
        for (T* t : o.GetComponents<T>())
            found.push_back(t);
        return true;
    });
    return found;
}

template <class T>
T* GameEngine::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](const GameObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

}  // namespace Korvane::Engine
