/*
 * Turns image bytes into the engine's image and back into PNG through SDL and SDL_image. Decode
 * checks its input in stages: the byte count, the size declared in the header, then the surface
 * the decoder produced. EncodePng lends the image's pixels to a surface and writes into a buffer
 * of its own.
 */
#include "client/app/utility/ImageCodec.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/SurfaceImage.h"

namespace Korvane::Utility {

using Engine::Image;
using Engine::Rgba8;

namespace {

// The casts come before the shifts because a byte promotes to signed int, where 0x80 shifted by 24
// does not fit.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The size a PNG or JPEG declares, read from its header before anything is allocated for the
// pixels; nothing for other formats or a header that cannot be read.
std::optional<std::pair<std::uint32_t, std::uint32_t>> DeclaredSize(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG opens with 8 signature bytes, then IHDR's length and type (4 each), so width is at 16,
    // height at 20, and 24 bytes are needed.
    if (n >= 24 && std::memcmp(p, png, 8) == 0 && std::memcmp(p + 12, "IHDR", 4) == 0)
        return std::pair{BigEndian32(p + 16), BigEndian32(p + 20)};
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return std::nullopt;
    // JPEG: walk the marker segments to the first start-of-frame.
    std::size_t i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF)
            return std::nullopt;
        const unsigned char marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone with no length field; reading one would derail the walk.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const std::size_t length = (std::size_t(p[i + 2]) << 8) | p[i + 3];
        if (length < 2)
            return std::nullopt;
        // C4, C8 and CC fall inside the range but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > n)
                return std::nullopt;
            // JPEG stores height before width, the reverse of PNG.
            const std::uint32_t h = (std::uint32_t(p[i + 5]) << 8) | p[i + 6];
            const std::uint32_t w = (std::uint32_t(p[i + 7]) << 8) | p[i + 8];
            return std::pair{w, h};
        }
        // The length counts its own two bytes but not the marker: 16 at i = 2 leads to the next
        // marker at 20.
        i += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Image> ImageCodec::Decode(std::string_view bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "no image data";
        return std::nullopt;
    }
    // Only PNG and JPEG, whose headers tell the size before the pixels are allocated.
    const auto size = DeclaredSize(bytes);
    if (!size) {
        error = "not a PNG or JPEG image";
        return std::nullopt;
    }
    if (size->first == 0 || size->second == 0 || size->first > kMaxSide || size->second > kMaxSide) {
        error = "the image is larger than " + std::to_string(kMaxSide) + " pixels on a side";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // The 1 makes SDL_image close rw, on failure too, so it is not closed here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    if (loaded->w > kMaxSide || loaded->h > kMaxSide || loaded->w <= 0 || loaded->h <= 0) {
        SDL_FreeSurface(loaded);
        error = "the image size is out of range";
        return std::nullopt;
    }
    return Engine::ImageFromSurface(loaded, &error);
}

std::optional<std::string> ImageCodec::EncodePng(const Image& image, std::string& error) {
    if (image.Empty()) {
        error = "empty image";
        return std::nullopt;
    }
    // The surface borrows the pixels, so the image must outlive it, and freeing the surface leaves
    // them alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(image.Data()), image.Width(), image.Height(),
                                           32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Room for the worst case: raw pixels, a filter byte per row, and zlib and chunk overhead.
    const std::size_t raw = static_cast<std::size_t>(image.Width()) * image.Height() * 4 + image.Height();
    // For 100 by 100 pixels raw is 40100, giving 40100 + 401 + 65536 = 106037 bytes.
    std::vector<char> buffer(raw + raw / 100 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (!rw) {
        SDL_FreeSurface(surface);
        error = SDL_GetError();
        return std::nullopt;
    }
    // The 0 leaves rw open, since its position, read before the close, is the length of the PNG.
    const int rc = IMG_SavePNG_RW(surface, rw, 0);
    const Sint64 written = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    if (rc != 0 || written <= 0) {
        error = IMG_GetError();
        if (error.empty())
            error = "the PNG encoding failed";
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(written));
}

void ImageCodec::ReleaseThreadState() {
    SDL_TLSCleanup();
}

}  // namespace Korvane::Utility
