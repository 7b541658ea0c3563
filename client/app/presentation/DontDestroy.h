#pragma once

#include "engine/core/GameEngine.h"

// Keeps its object across scene loads.
class DontDestroy : public Korvane::Engine::Component {
protected:
    void Awake() override { GetEngine().DontDestroyOnLoad(GetGameObject()); }
};
