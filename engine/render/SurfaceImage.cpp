/*
 * Copies a decoded SDL surface into an Image of RGBA8 pixels and frees the surface on success and
 * on failure, so the caller must not use it afterwards.
 */
#include "engine/render/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Korvane::Engine {

std::optional<Image> ImageFromSurface(SDL_Surface* loaded, std::string* error) {
    if (!loaded) {
        if (error)
            *error = IMG_GetError();
        return std::nullopt;
    }
    // SDL2_image's SVG surfaces are RGBA32 already: copied once, not converted into a second surface.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        if (error)
            *error = SDL_GetError();
        return std::nullopt;
    }
    Image out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows go one at a time because a surface's pitch may be longer than the pixels of a row; one
    // large copy would carry that padding into the image.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.Row(y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    sizeof(Rgba8) * rgba->w);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace Korvane::Engine
