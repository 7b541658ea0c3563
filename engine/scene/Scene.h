#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Korvane::Engine {

class GameObject;

// A loaded scene: it owns its root objects (which own their children). Scenes are made and
// destroyed by the scene manager; hold a Ref<Scene> to refer to one across frames.
class Scene final : public Object {
public:
    const std::string& Name() const { return name_; }
    // The position of the scene in the registry (the build order), -1 for the engine's own scenes.
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }

    std::size_t RootCount() const { return roots_.size(); }
    GameObject& RootAt(std::size_t index) const { return *roots_[index]; }
    std::vector<GameObject*> RootObjects() const;
    // Creates an empty root object in this scene.
    Ref<GameObject> CreateObject(std::string name);

private:
    friend class GameEngine;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;

    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Korvane::Engine
