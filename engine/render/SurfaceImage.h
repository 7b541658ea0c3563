#pragma once
// The pixels of an SDL surface as an Image: the one conversion every decoder of pictures shares.

#include <optional>
#include <string>

#include "engine/render/Image.h"

struct SDL_Surface;

namespace Korvane::Engine {

// The surface's pixels as RGBA8; the surface is freed. A null surface (a failed decode) reports
// SDL2_image's error in `error`.
std::optional<Image> ImageFromSurface(SDL_Surface* surface, std::string* error = nullptr);

}  // namespace Korvane::Engine
