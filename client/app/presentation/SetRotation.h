#pragma once

#include "engine/scene/GameObject.h"

// Every frame copies the world rotation of a reference object to this object.
class SetRotation : public Korvane::Engine::Component {
public:
    Korvane::Engine::Ref<Korvane::Engine::GameObject> RotationReference;
    Korvane::Engine::Ref<Korvane::Engine::GameObject> Rotation;

protected:
    void Start() override { Rotation = &GetGameObject(); }
    void Update() override {
        if (RotationReference && Rotation)
            Rotation->GetTransform().SetRotation(RotationReference->GetTransform().Rotation());
    }
};
