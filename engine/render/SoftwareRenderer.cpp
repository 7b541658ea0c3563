#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korvane::Engine {

SoftwareRenderer::SoftwareRenderer(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("renderer size out of range");
    Reallocate();
}

void SoftwareRenderer::Reallocate() {
    int w = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
    int h = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
    surface_ = Image(w, h, {0, 0, 0, 255});
    raster_.Bind(&surface_);
}

void SoftwareRenderer::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return;
    width_ = width;
    height_ = height;
    Reallocate();
}

void SoftwareRenderer::SetRenderScale(float scale) {
    if (!std::isfinite(scale))
        return;
    scale = std::clamp(scale, 0.1f, 1.0f);
    if (scale == scale_)
        return;
    scale_ = scale;
    Reallocate();
}

void SoftwareRenderer::BeginFrame(Color clear) {
    surface_.Fill(ToRgba8(clear));
    raster_.ClearMask();
}

void SoftwareRenderer::Draw(const DrawCommand& cmd) {
    if (scale_ == 1) {
        raster_.Draw(cmd);
        return;
    }
    DrawCommand scaled = cmd;
    float sx = static_cast<float>(surface_.Width()) / width_,
          sy = static_cast<float>(surface_.Height()) / height_;
    scaled.transform = Affine2::Scale(sx, sy) * cmd.transform;
    if (cmd.clip.w < INT_MAX / 2) {
        scaled.clip = {
            static_cast<int>(std::floor(cmd.clip.x * sx)), static_cast<int>(std::floor(cmd.clip.y * sy)),
            static_cast<int>(std::ceil(cmd.clip.w * sx)), static_cast<int>(std::ceil(cmd.clip.h * sy))};
    }
    raster_.Draw(scaled);
}

void SoftwareRenderer::EndFrame() {}

Image SoftwareRenderer::ReadPixels() const {
    if (surface_.Width() == width_ && surface_.Height() == height_)
        return surface_;
    // Nearest upscale of the internal surface to the output size.
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        int sy = std::min(surface_.Height() - 1, y * surface_.Height() / height_);
        for (int x = 0; x < width_; ++x)
            out.Set(x, y, surface_.At(std::min(surface_.Width() - 1, x * surface_.Width() / width_), sy));
    }
    return out;
}

}  // namespace Korvane::Engine
