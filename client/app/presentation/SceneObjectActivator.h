#pragma once

#include "engine/scene/GameObject.h"

// Keeps a target object's active state following this component's enabled state.
class SceneObjectActivator : public Korvane::Engine::Component {
public:
    Korvane::Engine::Ref<Korvane::Engine::GameObject> Target;

protected:
    void OnEnable() override {
        if (Target)
            Target->SetActive(true);
    }
    void OnDisable() override {
        if (Target)
            Target->SetActive(false);
    }
};
