/*
 * Keeps an object's own active flag and hands the resulting work, hooks included, to the engine.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/GameEngine.h"

namespace Korvane::Engine {

GameObject::GameObject() : transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Must change before the refresh: RefreshActive recomputes the hierarchy from this flag.
    activeSelf_ = active;
    if (IsAlive() && !destroying_)
        GetEngine().RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (!IsAlive())
        throw std::logic_error("Adding a component to a destroyed object");
    GetEngine().AttachComponent(*this, std::move(component));
}

}  // namespace Korvane::Engine
