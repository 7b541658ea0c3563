/*
 * Queues scene loads and unloads and carries them out in Update, in the order they were requested.
 * A load runs the registered builder on a scene not yet marked loaded, destroys the other loaded
 * scenes in Single mode, then marks the new scene loaded and lets the engine wake its objects.
 * Scenes are torn down by destroying their objects through the engine and burying the scene
 * itself. The scene for kept objects stays outside the loaded list, which is how its objects
 * outlive Single loads.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/core/MainThreadQueue.h"

namespace Korvane::Engine {

SceneManager::SceneManager(GameEngine& engine) : engine_(engine) {
    kept_ = MakeScene("DontDestroyOnLoad", -1);
    // Loaded from the start, since objects in a scene that is not loaded cannot be active.
    kept_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

std::unique_ptr<Scene> SceneManager::MakeScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->buildIndex_ = buildIndex;
    engine_.Register(*scene);
    return scene;
}

void SceneManager::Register(std::string name, SceneBuilder builder, std::vector<std::string> labels) {
    for (auto& e : registry_) {
        // Registering a known name replaces the entry in place, so its build index and those of
        // later scenes do not shift.
        if (e.name == name) {
            e.builder = std::move(builder);
            e.labels = std::move(labels);
            return;
        }
    }
    registry_.push_back({std::move(name), std::move(builder), std::move(labels)});
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return std::any_of(registry_.begin(), registry_.end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& e : registry_)
        names.push_back(e.name);
    return names;
}

std::vector<std::string> SceneManager::SceneNamesWithLabel(std::string_view label) const {
    std::vector<std::string> names;
    for (const auto& e : registry_) {
        if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end())
            names.push_back(e.name);
    }
    return names;
}

SceneLoadHandle SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<Detail::SceneOperation>(engine_.MainThreadShared());
    op->sceneName = std::string(name);
    op->mode = mode;
    pending_.push_back(op);
    return SceneLoadHandle(op);
}

SceneLoadHandle SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<Detail::SceneOperation>(engine_.MainThreadShared());
    op->buildIndex = buildIndex;
    // An index out of range is queued all the same; the failure is reported through the handle
    // when RunLoad finds no entry.
    if (buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < registry_.size()) {
        op->sceneName = registry_[buildIndex].name;
    }
    op->mode = mode;
    pending_.push_back(op);
    return SceneLoadHandle(op);
}

SceneLoadHandle SceneManager::UnloadSceneAsync(const Ref<Scene>& scene) {
    auto op = std::make_shared<Detail::SceneOperation>(engine_.MainThreadShared());
    op->kind = Detail::SceneOperation::Kind::Unload;
    op->scene = scene;
    if (Scene* s = scene.Get())
        op->sceneName = s->Name();
    pending_.push_back(op);
    return SceneLoadHandle(op);
}

Scene& SceneManager::EnsureActiveScene() {
    if (active_)
        return *active_;
    loaded_.push_back(MakeScene("Untitled", -1));
    Scene* scene = loaded_.back().get();
    scene->loaded_ = true;
    active_ = scene;
    ActiveSceneChanged.Invoke(nullptr, scene);
    return *scene;
}

bool SceneManager::SetActiveScene(const Ref<Scene>& scene) {
    Scene* s = scene.Get();
    // The scene of kept objects cannot be made active.
    if (!s || !s->loaded_ || s == kept_.get())
        return false;
    if (s != active_) {
        Scene* old = active_;
        active_ = s;
        ActiveSceneChanged.Invoke(old, s);
    }
    return true;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& s : loaded_)
        scenes.push_back(s.get());
    return scenes;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> scenes = LoadedScenes();
    scenes.push_back(kept_.get());
    return scenes;
}

Scene* SceneManager::FindLoadedScene(std::string_view name) const {
    for (const auto& s : loaded_) {
        if (s->Name() == name)
            return s.get();
    }
    return nullptr;
}

void SceneManager::Update() {
    if (pending_.empty())
        return;
    std::vector<std::shared_ptr<Detail::SceneOperation>> ops;
    // Operations requested by hooks or builders during this loop collect in the emptied pending_
    // and run on the next Update.
    ops.swap(pending_);
    for (auto& op : ops) {
        if (op->kind == Detail::SceneOperation::Kind::Load) {
            RunLoad(*op);
        } else {
            RunUnload(*op);
        }
    }
}

void SceneManager::Finish(Detail::SceneOperation& op, AsyncStatus status, std::string error) {
    op.status = status;
    op.error = std::move(error);
    // Completed last, so that whoever waits on the future finds the final status and error.
    op.done.SetResult();
}

void SceneManager::RunLoad(Detail::SceneOperation& op) {
    const Entry* entry = nullptr;
    int index = -1;
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        // A build index, when given, decides alone; the name is compared only if the index is
        // negative.
        const bool byIndex = op.buildIndex >= 0 && static_cast<int>(i) == op.buildIndex;
        const bool byName = op.buildIndex < 0 && registry_[i].name == op.sceneName;
        if (byIndex || byName) {
            entry = &registry_[i];
            index = static_cast<int>(i);
            break;
        }
    }
    if (!entry) {
        Finish(op, AsyncStatus::Failed,
               op.buildIndex >= 0 ? "No scene has build index " + std::to_string(op.buildIndex)
                                  : "Scene \"" + op.sceneName + "\" is not registered");
        return;
    }
    op.sceneName = entry->name;
    const SceneBuilder builder = entry->builder;  // a builder may register scenes
    std::unique_ptr<Scene> scene = MakeScene(entry->name, index);
    // Saved and put back on both paths below, so an enclosing build, if there is one, is current
    // again afterwards.
    Scene* const outerBuild = building_;
    building_ = scene.get();
    try {
        // Not loaded yet, so everything it builds stays inactive (and unawoken) until below.
        if (builder)
            builder(*scene);
        building_ = outerBuild;
    } catch (...) {
        building_ = outerBuild;
        const std::string reason = ExceptionMessage(std::current_exception());
        DestroyScene(*scene);
        Finish(op, AsyncStatus::Failed, "Scene \"" + op.sceneName + "\" failed to load: " + reason);
        return;
    }

    // The old scenes go only after the builder has succeeded, so a failed load leaves them in
    // place.
    if (op.mode == LoadSceneMode::Single) {
        // DestroyScene takes the scene out of loaded_, and its hooks may add another, so the front
        // is read afresh each time.
        while (!loaded_.empty())
            DestroyScene(*loaded_.front());
    }
    Scene* raw = scene.get();
    // Must precede the refresh below, because ComputeActive reads it for root objects.
    raw->loaded_ = true;
    loaded_.push_back(std::move(scene));
    if (op.mode == LoadSceneMode::Single || !active_) {
        // In Single mode the old active scene is usually gone by now. With A and B loaded and A
        // active, listeners hear A to B, B to null, then null to the new scene.
        Scene* old = active_;
        active_ = raw;
        ActiveSceneChanged.Invoke(old, raw);
    }
    // Held as Refs because waking one root may destroy another.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : raw->RootObjects())
        roots.emplace_back(root);
    for (const auto& root : roots) {
        if (GameObject* o = root.Get())
            engine_.RefreshActive(*o);
    }
    op.scene = Ref<Scene>(raw);
    Finish(op, AsyncStatus::Succeeded);
    // Raised after Awake and OnEnable have run for the active objects and after the handle reports
    // success.
    SceneLoaded.Invoke(*raw, op.mode);
}

void SceneManager::RunUnload(Detail::SceneOperation& op) {
    Scene* scene = op.scene.Get();
    // A second unload queued for the same scene ends here as failed, because the first has already
    // destroyed it.
    if (!scene || !scene->loaded_ || scene == kept_.get()) {
        Finish(op, AsyncStatus::Failed, "The scene \"" + op.sceneName + "\" is not loaded");
        return;
    }
    DestroyScene(*scene);
    Finish(op, AsyncStatus::Succeeded);
}

void SceneManager::DestroyScene(Scene& scene) {
    // Hooks run while the objects go may create objects in this scene again; those go too.
    for (int pass = 0; pass < 64 && !scene.roots_.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (GameObject* root : scene.RootObjects())
            roots.emplace_back(root);
        // Declared inside the pass so that its destructor empties the destroyed roots out of
        // roots_ before the loop condition looks again.
        GameEngine::DestroyBatch batch(engine_);
        for (const auto& root : roots) {
            if (GameObject* o = root.Get())
                engine_.DestroyObjectNow(*o);
        }
    }
    // A scene whose builder threw was never loaded, so no SceneUnloaded is raised for it.
    const bool wasLoaded = scene.loaded_;
    scene.loaded_ = false;
    if (wasLoaded)
        SceneUnloaded.Invoke(scene);

    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> owned;
    if (it != loaded_.end()) {
        owned = std::move(*it);
        loaded_.erase(it);
    }
    // Done after the scene has left loaded_, so the fallback, the first remaining scene, cannot be
    // the one being destroyed.
    if (active_ == &scene) {
        Scene* next = loaded_.empty() ? nullptr : loaded_.front().get();
        active_ = next;
        ActiveSceneChanged.Invoke(&scene, next);
    }
    engine_.Unregister(scene);
    if (owned)
        engine_.Bury(std::move(owned));
    // A scene that never made it into the list is owned by the caller.
}

void SceneManager::Shutdown() {
    // Unfinished operations are completed as failed so that code waiting on them is not left
    // hanging.
    for (auto& op : pending_)
        Finish(*op, AsyncStatus::Failed, "The engine shut down");
    pending_.clear();
    while (!loaded_.empty())
        DestroyScene(*loaded_.front());
    // The kept scene goes last, after the scenes in loaded_. Burying it leaves kept_ null, so a
    // second call skips this part.
    if (kept_) {
        for (int pass = 0; pass < 64 && !kept_->roots_.empty(); ++pass) {
            std::vector<Ref<GameObject>> roots;
            for (GameObject* root : kept_->RootObjects())
                roots.emplace_back(root);
            GameEngine::DestroyBatch batch(engine_);
            for (const auto& root : roots) {
                if (GameObject* o = root.Get())
                    engine_.DestroyObjectNow(*o);
            }
        }
        // Comes before the move, which empties kept_.
        engine_.Unregister(*kept_);
        engine_.Bury(std::move(kept_));
    }
}

}  // namespace Korvane::Engine
