/*
 * Implements the pixel buffer's construction, copying, blending and file access. Blit, Composite
 * and SubImage first clip their rectangle to the image, then work row by row on tightly packed
 * RGBA bytes. SavePng hands the same bytes to SDL without converting them, and Load gets its
 * pixels back through ImageFromSurface.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/render/SurfaceImage.h"

namespace Korvane::Engine {

Image::Image(int width, int height, Rgba8 fill) {
    // The product is taken in 64 bits so that it cannot overflow int; the limit of 2^28 pixels is
    // 1 GiB of RGBA8.
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 28))
        throw std::invalid_argument("image size out of range");
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, fill);
}

void Image::Fill(Rgba8 p) {
    std::fill(pixels_.begin(), pixels_.end(), p);
}

// Clipping on the left or top skips the same amount of the source: at x = -3, dst.x is 0 and
// copying starts at source column 3. Rows go through memcpy, so src must not be this image.
void Image::Blit(const Image& src, int x, int y) {
    RectI dst = RectI{x, y, src.width_, src.height_}.Intersect({0, 0, width_, height_});
    for (int row = dst.y; row < dst.y + dst.h; ++row)
        std::memcpy(Row(row) + dst.x, src.Row(row - y) + (dst.x - x), sizeof(Rgba8) * dst.w);
}

void Image::Composite(const Image& src, int x, int y) {
    RectI dst = RectI{x, y, src.width_, src.height_}.Intersect({0, 0, width_, height_});
    for (int row = dst.y; row < dst.y + dst.h; ++row) {
        Rgba8* d = Row(row) + dst.x;
        const Rgba8* s = src.Row(row - y) + (dst.x - x);
        for (int i = 0; i < dst.w; ++i) {
            float sa = s[i].a / 255.0f, da = d[i].a / 255.0f;
            // Coverage of straight alpha: what the source leaves open, 1 - sa, shows the
            // destination.
            float oa = sa + da * (1 - sa);
            if (oa <= 0) {
                d[i] = {};
                continue;
            }
            // The weighted sum is premultiplied, so dividing by oa makes it straight again. Over a
            // fully clear pixel da is 0 and oa equals sa, which leaves the source colour
            // unchanged.
            auto mix = [&](uint8_t sc, uint8_t dc) {
                return static_cast<uint8_t>((sc * sa + dc * da * (1 - sa)) / oa + 0.5f);
            };
            d[i] = {mix(s[i].r, d[i].r), mix(s[i].g, d[i].g), mix(s[i].b, d[i].b),
                    static_cast<uint8_t>(oa * 255 + 0.5f)};
        }
    }
}

Image Image::SubImage(const RectI& r) const {
    RectI c = r.Intersect({0, 0, width_, height_});
    Image out(c.w, c.h);
    for (int row = 0; row < c.h; ++row)
        std::memcpy(out.Row(row), Row(c.y + row) + c.x, sizeof(Rgba8) * c.w);
    return out;
}

std::string Image::SavePng(const std::string& path) const {
    if (Empty())
        return "empty image";
    // The surface borrows pixels_ instead of copying it, so freeing the surface leaves the image
    // intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(pixels_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return SDL_GetError();
    std::string tmp = path + ".tmp";
    int rc = IMG_SavePNG(surface, tmp.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::string err = IMG_GetError();
        std::remove(tmp.c_str());
        return err.empty() ? "could not write " + tmp : err;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return "could not rename " + tmp;
    }
    return {};
}

std::optional<Image> Image::Load(const std::string& path, std::string* error) {
    return ImageFromSurface(IMG_Load(path.c_str()), error);
}

}  // namespace Korvane::Engine
