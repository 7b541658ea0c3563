/*
 * Keeps one process-wide list of layer names, which Mark edits and Contains searches, both under
 * the same mutex.
 */
#include "engine/render/FullResolutionLayers.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Korvane::Engine::FullResolutionLayers {

namespace {

std::mutex guard;
// The list is built on first use, so Mark may also be called while other files' globals are being
// initialised.
std::vector<std::string>& Marked() {
    static std::vector<std::string> layers;
    return layers;
}

}  // namespace

// Marking a name twice adds one entry, so a single unmark removes it.
void Mark(const std::string& layer, bool on) {
    std::lock_guard lock(guard);
    std::vector<std::string>& layers = Marked();
    auto it = std::find(layers.begin(), layers.end(), layer);
    if (on && it == layers.end())
        layers.push_back(layer);
    else if (!on && it != layers.end())
        layers.erase(it);
}

bool Contains(const std::string& layer) {
    std::lock_guard lock(guard);
    const std::vector<std::string>& layers = Marked();
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

}  // namespace Korvane::Engine::FullResolutionLayers
