#pragma once
// Small scene steps the reward screens share.

#include <string>

#include "client/app/Logging.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::RewardScreenTools {

// Destroys the children at once, so the parent's child count is right for what follows.
void DestroyChildren(Engine::GameObject* parent);

// The T of a fresh copy of the template under the parent; null (logged) when the template is
// missing or has no T, and then nothing is left behind.
template <class T>
T* InstantiateUnder(Engine::GameEngine& engine, const std::string& address, Engine::GameObject* parent) {
    Engine::Ref<Engine::GameObject> made = engine.Instantiate(address, parent);
    T* found = made ? made->GetComponent<T>() : nullptr;
    if (!found) {
        Utility::Log::Error("No usable template at \"" + address + "\"", "Rewards");
        if (made)
            engine.DestroyImmediate(made);
    }
    return found;
}

}  // namespace Korvane::CxClient::RewardScreenTools
