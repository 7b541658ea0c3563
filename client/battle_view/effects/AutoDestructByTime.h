#pragma once
// An effect that removes itself: its object is destroyed TimeToDestruct seconds after it was made.

#include "engine/Engine.h"

namespace Korvane::CxClient {

class AutoDestructByTime final : public Engine::Component {
public:
    float TimeToDestruct = 1;

protected:
    void Start() override { StartRoutine(DestroyLater()); }

private:
    Engine::Routine DestroyLater();
};

}  // namespace Korvane::CxClient
