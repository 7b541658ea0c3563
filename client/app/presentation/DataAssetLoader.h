#pragma once

#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {

// Holds data assets for as long as its scene is loaded. The engine's data asset store keeps every
// asset it loaded, so holding them here only makes sure they are loaded with the scene.
class DataAssetLoader : public Engine::Component {
public:
    std::vector<Engine::DataAsset*> SOList;
};

}  // namespace Korvane::CxClient
