// The engine's side of scene objects: registration, activation, the per-frame passes over
// components, and destruction.
#include <algorithm>
#include <stdexcept>

#include "engine/async/RoutineScheduler.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Engine {

namespace {

// Runs one hook of a component; a throwing hook is logged and the frame goes on.
template <class F>
void Guard(EngineLog& log, Component& c, const char* hook, F&& call) {
    try {
        call();
    } catch (...) {
        // The component's name is read after its hook has run. A hook that destroyed its own
        // component still leaves it readable, because destruction moves the memory to the
        // graveyard instead of freeing it.
        log.Exception(std::current_exception(), std::string(hook) + " of " + c.Name());
    }
}

// Lists a parent ahead of its children, so destruction hooks run from the top of the tree down.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        CollectTree(root.ChildAt(i), out);
}

}  // namespace

void GameEngine::Register(Object& object) {
    object.engine_ = this;
    // The update lists store this id beside the raw pointer and compare the two to notice a
    // component that has gone.
    object.id_ = objects_->Add(&object);
    object.alive_ = true;
}

void GameEngine::Unregister(Object& object) {
    objects_->Remove(object.id_);
    object.alive_ = false;
}

void GameEngine::Bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

void GameEngine::FreeGraveyard() {
    // Destructors of components may destroy further objects; keep going until none are left.
    while (!graveyard_.empty()) {
        // Swapped into a local first: a destructor may bury more objects, and graveyard_ must not
        // grow while it is being cleared.
        std::vector<std::unique_ptr<Object>> freeing;
        freeing.swap(graveyard_);
        freeing.clear();
    }
}

Ref<GameObject> GameEngine::MakeObject(std::string name, Scene* scene, GameObject* parent,
                                       bool constructing) {
    // Checked before anything is created or registered, so a refused call leaves no trace.
    if (parent && (!parent->IsAlive() || parent->destroying_)) {
        throw std::logic_error("Creating \"" + name + "\" under an object that is being destroyed");
    }
    auto owned = std::make_unique<GameObject>();
    GameObject& object = *owned;
    object.name_ = std::move(name);
    object.constructing_ = constructing;
    Register(object);
    if (parent) {
        object.parent_ = parent;
        object.scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& target = scene ? *scene : scenes_->SceneForNewObjects();
        object.scene_ = &target;
        target.roots_.push_back(std::move(owned));
    }
    // Needs the parent or scene link set above. No hooks have to follow, since the new object has
    // no components yet.
    object.activeInHierarchy_ = ComputeActive(object);
    return Ref<GameObject>(object);
}

void GameEngine::FinishConstruction(GameObject& root) {
    // While this flag is set ComputeActive answers false, so components added during the build are
    // not awoken. Clearing it and refreshing wakes the finished subtree in one go.
    root.constructing_ = false;
    RefreshActive(root);
}

void GameEngine::AttachComponent(GameObject& object, std::unique_ptr<Component> owned) {
    if (!object.IsAlive() || object.destroying_) {
        throw std::logic_error("Adding a component to \"" + object.Name() + "\", which is being destroyed");
    }
    Component& c = *owned;
    c.gameObject_ = &object;
    // Rises with each attached component and settles the order between components of equal update
    // order.
    c.sequence_ = nextSequence_++;
    Register(c);
    object.components_.push_back(std::move(owned));
    c.updateOrder_ = c.UpdateOrder();
    // Each component enters both passes at first. Whether it has a step of its own shows after one
    // call, when the base version clears its wants flag.
    pendingUpdates_.push_back({c.updateOrder_, c.sequence_, c.Id(), &c});
    pendingLateUpdates_.push_back({c.updateOrder_, c.sequence_, c.Id(), &c});
    SyncComponent(c);
}

// Reads the parent's cached flag instead of climbing to the root, so a parent must be settled
// before its children. An object with activeSelf_ true under an inactive parent gives false.
bool GameEngine::ComputeActive(const GameObject& o) {
    if (!o.activeSelf_ || o.constructing_ || o.destroying_)
        return false;
    if (o.parent_)
        return o.parent_->activeInHierarchy_;
    return o.scene_ && o.scene_->loaded_;
}

void GameEngine::RefreshActive(GameObject& root) {
    // First settle every flag of the subtree, then run the hooks, so that each hook sees the
    // hierarchy in its final state. Hooks may change it again; each component's sync is
    // idempotent, so nested refreshes and this outer one agree.
    std::vector<GameObject*> changed;
    struct Walker {
        std::vector<GameObject*>& changed;
        void Visit(GameObject& o, bool force) {
            const bool active = ComputeActive(o);
            // An unchanged flag below the root ends the descent, since what lies under it depends
            // on that flag. Turning a parent on stops at a child whose own activeSelf_ is false.
            // The root is entered regardless.
            if (active == o.activeInHierarchy_ && !force)
                return;
            if (active != o.activeInHierarchy_) {
                o.activeInHierarchy_ = active;
                changed.push_back(&o);
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i)
                Visit(o.ChildAt(i), false);
        }
    } walker{changed};
    walker.Visit(root, true);
    if (changed.empty())
        return;

    // Collected as Refs before the first hook runs, because a hook may destroy components on this
    // list or add to an object's components_, which would break a direct loop.
    std::vector<Ref<Component>> components;
    for (GameObject* o : changed) {
        for (const auto& c : o->components_)
            components.emplace_back(*c);
    }
    for (const auto& ref : components) {
        if (Component* c = ref.Get())
            SyncComponent(*c);
    }
}

void GameEngine::SyncComponent(Component& c) {
    if (!c.IsAlive() || c.destroying_)
        return;
    GameObject& o = *c.gameObject_;
    if (o.activeInHierarchy_ && !c.awoken_) {
        // Set before the call, so a nested sync from inside Awake, such as one caused by
        // SetEnabled, cannot run Awake twice.
        c.awoken_ = true;
        Guard(*log_, c, "Awake", [&] { c.Awake(); });
        if (!c.IsAlive() || c.destroying_)
            return;
    }
    // Worked out after Awake, which may have changed the flags. If Awake disables the component,
    // OnEnable is not called; if it disables and enables it again, the nested sync has already
    // called OnEnable and nothing is left to do here.
    const bool shouldLive = o.activeInHierarchy_ && c.enabled_ && c.awoken_;
    if (shouldLive && !c.live_) {
        // Set before the hook so that OnEnable can start routines, which StartRoutine refuses
        // while live_ is false.
        c.live_ = true;
        if (!c.started_ && !c.startQueued_) {
            // Keeps a component that is switched off and on again before its Start from being
            // queued twice.
            c.startQueued_ = true;
            startQueue_.emplace_back(c);
        }
        Guard(*log_, c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!shouldLive && c.live_) {
        // Cleared before the hook, so OnDisable cannot start new routines after the running ones
        // are stopped.
        c.live_ = false;
        if (c.routineCount_ > 0)
            routines_->StopAllOwnedBy(c.Id());
        Guard(*log_, c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void GameEngine::RunStarts() {
    if (startQueue_.empty())
        return;
    std::vector<Ref<Component>> queue;
    // Components enabled by a Start hook go into the emptied startQueue_ and get their Start on
    // the next call.
    queue.swap(startQueue_);
    for (const auto& ref : queue) {
        Component* c = ref.Get();
        if (!c)
            continue;
        // Cleared even if the component is skipped below; otherwise SyncComponent would not queue
        // it again.
        c->startQueued_ = false;
        // Disabled before its Start: it is queued again when next enabled.
        if (c->started_ || !c->live_)
            continue;
        c->started_ = true;
        Guard(*log_, *c, "Start", [&] { c->Start(); });
    }
}

void GameEngine::PrepareList(std::vector<UpdateEntry>& list, std::vector<UpdateEntry>& pending, bool late) {
    std::size_t& dead = late ? deadLateUpdates_ : deadUpdates_;
    // A sweep waits for new entries or for a dead count above a quarter of the list. With 100
    // entries, a count of 25 gives 100 <= 100 and returns, while 26 gives 104 and sweeps.
    if (pending.empty() && dead * 4 <= list.size())
        return;
    const auto gone = [&](const UpdateEntry& e) {
        // The id is looked up before the pointer is followed, because the memory of a removed
        // component may already be freed.
        if (objects_->Get(e.id) != e.component)
            return true;
        return late ? !e.component->wantsLateUpdate_ : !e.component->wantsUpdate_;
    };
    std::erase_if(list, gone);
    std::erase_if(pending, gone);
    dead = 0;
    if (pending.empty())
        return;
    const auto before = [](const UpdateEntry& a, const UpdateEntry& b) {
        // Lower order first, then earlier creation: order 0 with sequence 7 runs before order 5
        // with sequence 2, but after order 0 with sequence 2.
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    };
    std::stable_sort(pending.begin(), pending.end(), before);
    // When the new entries sort after the last existing one, they are simply appended. With a list
    // ending at order 0, sequence 9, a new 0/10 is appended, while a new -1/10 needs the merge.
    if (list.empty() || before(list.back(), pending.front())) {
        list.insert(list.end(), pending.begin(), pending.end());
    } else {
        std::vector<UpdateEntry> merged;
        merged.reserve(list.size() + pending.size());
        std::merge(list.begin(), list.end(), pending.begin(), pending.end(), std::back_inserter(merged),
                   before);
        list.swap(merged);
    }
    pending.clear();
}

void GameEngine::RunUpdates(bool late) {
    auto& list = late ? lateUpdates_ : updates_;
    PrepareList(list, late ? pendingLateUpdates_ : pendingUpdates_, late);
    std::size_t& dead = late ? deadLateUpdates_ : deadUpdates_;
    // Components added during the pass wait in the pending list, so the list is stable here.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        const UpdateEntry e = list[i];
        if (objects_->Get(e.id) != e.component) {
            // The entry is counted again on each pass until it is swept, so even one removed
            // component in a long list brings a sweep in time.
            ++dead;
            continue;
        }
        Component& c = *e.component;
        // A disabled component keeps its entry and takes up its old place when enabled again. One
        // that has not had its Start is passed over until RunStarts reaches it.
        if (!c.live_ || !c.started_)
            continue;
        if (late) {
            if (!c.wantsLateUpdate_)
                continue;
            Guard(*log_, c, "LateUpdate", [&] { c.LateUpdate(); });
            // The base version ran and cleared the flag; the entry now counts towards the next
            // sweep.
            if (!c.wantsLateUpdate_)
                ++dead;
        } else {
            if (!c.wantsUpdate_)
                continue;
            Guard(*log_, c, "Update", [&] { c.Update(); });
            if (!c.wantsUpdate_)
                ++dead;
        }
    }
}

void GameEngine::DestroyObjectNow(GameObject& object) {
    if (!object.IsAlive() || object.destroying_)
        return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // Marked first: while the hooks below run, nothing can re-enter this subtree's destruction,
    // reparent out of it or activate it again. The memory stays until the end of the frame.
    for (GameObject* o : tree) {
        o->destroying_ = true;
        o->activeInHierarchy_ = false;
    }
    // OnDisable runs through the whole tree before the first OnDestroy, so no OnDestroy here meets
    // a component of the tree that is still live.
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.live_)
                continue;
            c.live_ = false;
            if (c.routineCount_ > 0)
                routines_->StopAllOwnedBy(c.Id());
            Guard(*log_, c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Already set when DestroyComponentNow is running this component's OnDestroy and that
            // hook destroyed the object; OnDestroy must not run twice.
            if (c.destroying_)
                continue;
            c.destroying_ = true;
            if (c.awoken_)
                Guard(*log_, c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
    // Ids are removed after the hooks of the whole tree, so its objects still count as alive while
    // those run. Tasks are stopped here because disabling does not stop them.
    for (GameObject* o : tree) {
        for (const auto& c : o->components_) {
            if (c->routineCount_ > 0)
                routines_->StopAllOwnedBy(c->Id());
            if (c->ownsTasks_)
                tasks_->StopOwnedBy(c->Id());
            if (c->IsAlive())
                Unregister(*c);
        }
        Unregister(*o);
    }
    // Detach the subtree's root from its owner and keep it until the frame ends. In a batch the
    // detaching waits for the batch's end, so that many destructions cost one sweep per list.
    if (batch_) {
        batch_->push_back(&object);
        return;
    }
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            siblings.erase(it);
            owned->parent_ = nullptr;
            Bury(std::move(owned));
            break;
        }
    }
}

GameEngine::DestroyBatch::DestroyBatch(GameEngine& engine) : engine_(engine) {
    // The outermost batch collects the roots. One opened while it is running leaves batch_ alone,
    // so its destructions are detached with the outer batch.
    if (!engine_.batch_) {
        engine_.batch_ = &roots_;
        owner_ = true;
    }
}

GameEngine::DestroyBatch::~DestroyBatch() {
    if (!owner_)
        return;
    engine_.batch_ = nullptr;
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
    for (GameObject* root : roots_) {
        if (root->parent_) {
            // Under a parent that is going too, it goes with the parent.
            if (!root->parent_->destroying_)
                lists.push_back(&root->parent_->children_);
        } else if (root->scene_) {
            lists.push_back(&root->scene_->roots_);
        }
    }
    // Siblings add the same list repeatedly: 50 roots of one scene give 50 equal pointers. Sorting
    // and unique leave one, so the list is swept once.
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (auto* list : lists) {
        for (auto& entry : *list) {
            if (entry->destroying_) {
                entry->parent_ = nullptr;
                engine_.Bury(std::move(entry));
            }
        }
        // Burying left null entries behind. Removing them together shifts the remaining objects
        // once, not once per destroyed sibling.
        std::erase_if(*list, [](const auto& entry) { return !entry; });
    }
}

void GameEngine::DestroyComponentNow(Component& c) {
    // If the object itself is being destroyed, its own destruction takes care of this component.
    if (!c.IsAlive() || c.destroying_ || c.gameObject_->destroying_)
        return;
    if (c.live_) {
        c.live_ = false;
        if (c.routineCount_ > 0)
            routines_->StopAllOwnedBy(c.Id());
        Guard(*log_, c, "OnDisable", [&] { c.OnDisable(); });
        // The hook may have destroyed the whole object, this component with it.
        if (!c.IsAlive() || c.destroying_)
            return;
    }
    c.destroying_ = true;
    if (c.awoken_)
        Guard(*log_, c, "OnDestroy", [&] { c.OnDestroy(); });
    // OnDestroy may have destroyed the whole object. That path has then unregistered this
    // component, which stays in its object's components_ and goes with it.
    if (!c.IsAlive())
        return;
    if (c.routineCount_ > 0)
        routines_->StopAllOwnedBy(c.Id());
    if (c.ownsTasks_)
        tasks_->StopOwnedBy(c.Id());
    Unregister(c);
    auto& list = c.gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            Bury(std::move(owned));
            break;
        }
    }
}

// Needs a parent or a scene; the scene is read only when newParent is null. Active flags are not
// recomputed here, so callers refresh them, as DontDestroyOnLoad does.
void GameEngine::MoveObject(GameObject& object, GameObject* newParent, Scene* newScene, int siblingIndex) {
    auto& from = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    std::unique_ptr<GameObject> owned;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == &object) {
            owned = std::move(*it);
            from.erase(it);
            break;
        }
    }
    if (!owned)
        return;
    auto& to = newParent ? newParent->children_ : newScene->roots_;
    // The index counts positions after the object has left its old list. Moving A to 1 within A,
    // B, C inserts into B, C and gives B, A, C. A negative or too large index appends.
    const auto at = (siblingIndex < 0 || static_cast<std::size_t>(siblingIndex) >= to.size())
                        ? to.end()
                        : to.begin() + siblingIndex;
    to.insert(at, std::move(owned));
    object.parent_ = newParent;
    Scene* scene = newParent ? newParent->scene_ : newScene;
    if (object.scene_ != scene) {
        std::vector<GameObject*> tree;
        CollectTree(object, tree);
        for (GameObject* o : tree)
            o->scene_ = scene;
    }
}

void GameEngine::DontDestroyOnLoad(GameObject& object) {
    if (!object.IsAlive() || object.destroying_)
        return;
    Scene& kept = scenes_->KeptObjectsScene();
    if (object.parent_) {
        log_->Warning("DontDestroyOnLoad moves \"" + object.Name() +
                      "\" to the root: only root objects are kept");
        object.GetTransform().SetParent(nullptr, true);
    }
    if (object.scene_ == &kept)
        return;
    MoveObject(object, nullptr, &kept, -1);
    // The kept scene is always loaded, so an object taken from a scene still being built may
    // become active and be awoken here.
    RefreshActive(object);
}

}  // namespace Korvane::Engine
