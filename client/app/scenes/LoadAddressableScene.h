#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Korvane::CxClient {

// The boot scene's loader: loads the first scene of ScenePriority that can be loaded, as the
// single scene.
class LoadAddressableScene final : public Engine::Component {
public:
    std::vector<std::string> ScenePriority;

protected:
    void Start() override;
};

}  // namespace Korvane::CxClient
