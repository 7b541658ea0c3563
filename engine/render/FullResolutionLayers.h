#pragma once
// The sorting layers whose world renderers and canvases are drawn at the output's full
// resolution, like the screen-space UI, whatever the render scale: a project setting, like the
// layers' names. The presentation draws them after every other world item (so mark only layers of
// the world's front: what would sort in front of them is drawn behind them).

#include <string>

namespace Korvane::Engine::FullResolutionLayers {

void Mark(const std::string& layer, bool on = true);
bool Contains(const std::string& layer);

}  // namespace Korvane::Engine::FullResolutionLayers
