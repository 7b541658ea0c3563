/*
 * Looks up a material's parameters by key; a missing key returns the caller's fallback and adds no
 * entry to the map.
 */
#include "engine/render/Material.h"

namespace Korvane::Engine {

float Material::GetFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& key, Color fallback) const {
    auto it = colors_.find(key);
    return it == colors_.end() ? fallback : it->second;
}

}  // namespace Korvane::Engine
