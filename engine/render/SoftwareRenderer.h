#pragma once
#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"

namespace Korvane::Engine {

// The shared software path: rasterises into an internal surface of output size x render scale.
// The offscreen backend reads that surface; the window backend uploads it to the window.
class SoftwareRenderer : public IRenderer {
public:
    SoftwareRenderer(int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void BeginFrame(Color clear) override;
    void Draw(const DrawCommand& cmd) override;
    void ClearMask() override { raster_.ClearMask(); }
    void EndFrame() override;
    Image ReadPixels() const override;
    void SetRenderScale(float scale) override;
    float RenderScale() const override { return scale_; }
    void SetVSync(bool on) override { vsync_ = on; }
    bool VSync() const override { return vsync_; }
    int RefreshRate() const override { return 60; }

    // The internal surface (size: output x render scale).
    const Image& Surface() const { return surface_; }
    uint64_t PixelsTouched() const { return raster_.PixelsTouched(); }
    // Changes the output size (a resized window).
    void Resize(int width, int height);

protected:
    int width_, height_;
    float scale_ = 1;
    bool vsync_ = false;
    Image surface_;
    Rasterizer raster_;
    void Reallocate();
};

// The offscreen backend: frames stay in memory and can be saved as PNG. Every test and
// screenshot runs through it without a display.
class OffscreenRenderer : public SoftwareRenderer {
public:
    using SoftwareRenderer::SoftwareRenderer;
    // Saves the last frame (at output size); returns an error text, empty on success.
    std::string SavePng(const std::string& path) const { return ReadPixels().SavePng(path); }
};

}  // namespace Korvane::Engine
