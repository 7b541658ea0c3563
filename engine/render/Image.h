#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Geometry.h"

namespace Korvane::Engine {

// An RGBA8 pixel buffer, row 0 at the top. Textures, render targets and rasterised art are Images.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    Rgba8 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void Set(int x, int y, Rgba8 p) { pixels_[static_cast<size_t>(y) * width_ + x] = p; }
    Rgba8* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Rgba8* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    Rgba8* Data() { return pixels_.data(); }
    const Rgba8* Data() const { return pixels_.data(); }
    void Fill(Rgba8 p);
    // Copies `src` with its top-left corner at (x, y), clipped, replacing the pixels.
    void Blit(const Image& src, int x, int y);
    // Alpha-composites `src` over this image at (x, y).
    void Composite(const Image& src, int x, int y);
    Image SubImage(const RectI& r) const;

    // Writes a PNG atomically (temporary file, then rename). Returns an error text, empty on success.
    std::string SavePng(const std::string& path) const;
    // Reads any format SDL2_image knows; nullopt with `error` set on failure.
    static std::optional<Image> Load(const std::string& path, std::string* error = nullptr);

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba8> pixels_;
};

}  // namespace Korvane::Engine
