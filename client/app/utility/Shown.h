#pragma once
// Showing or hiding an object a screen may lack (a reference its template left empty): nothing
// happens for none.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Utility {

inline void SetShown(Engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

inline void SetShown(Engine::Component* component, bool shown) {
    if (component)
        component->GetGameObject().SetActive(shown);
}

}  // namespace Korvane::Utility
