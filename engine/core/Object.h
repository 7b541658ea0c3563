#pragma once

#include <memory>

#include "engine/core/ObjectTable.h"

namespace Korvane::Engine {

class GameEngine;

// The base of everything a handle can name: scene objects, components and scenes. The engine
// registers an object when it takes it in and unregisters it when the object is destroyed.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId Id() const { return id_; }
    // False once the object has been destroyed (its memory may still be held for a moment).
    bool IsAlive() const { return alive_; }
    GameEngine& GetEngine() const { return *engine_; }
    const std::shared_ptr<ObjectTable>& Table() const;

private:
    friend class GameEngine;
    GameEngine* engine_ = nullptr;
    ObjectId id_;
    bool alive_ = false;
};

}  // namespace Korvane::Engine
