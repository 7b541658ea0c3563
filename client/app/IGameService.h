#pragma once

#include "engine/async/Task.h"

namespace Korvane::CxClient {

// A service that the root object owns, starts in registration order at start-up and stops in
// reverse order on a restart.
class IGameService {
public:
    virtual ~IGameService() = default;
    // Completes when the service has finished starting; the next service waits for it.
    virtual Engine::Task<void> Run() = 0;
    virtual void Shutdown() = 0;
};

}  // namespace Korvane::CxClient
