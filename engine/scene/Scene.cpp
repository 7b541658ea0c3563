/*
 * Lists a scene's roots and creates new ones through the engine, which registers and places them.
 */
#include "engine/scene/Scene.h"

#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

std::vector<GameObject*> Scene::RootObjects() const {
    // A separate list of pointers, so the caller's loop survives changes to roots_, though not the
    // freeing of an object.
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_)
        roots.push_back(r.get());
    return roots;
}

Ref<GameObject> Scene::CreateObject(std::string name) {
    return GetEngine().MakeObject(std::move(name), this, nullptr, false);
}

}  // namespace Korvane::Engine
