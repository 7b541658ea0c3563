#pragma once
// The icon the game's windows show (title bar, task switcher): set before the window opens.

#include <filesystem>

namespace Korvane::Engine {

// An SVG (rasterised at 256 pixels a side) or any picture SDL_image reads; empty: none.
void SetWindowIcon(std::filesystem::path file);
const std::filesystem::path& WindowIcon();

}  // namespace Korvane::Engine
