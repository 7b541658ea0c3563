#pragma once
#include <memory>
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"

namespace Korvane::Engine {

class RasterWorkers;

// The shared software path: draw commands are recorded during the frame and rasterised at its end
// into an internal surface of output size x render scale, split into horizontal bands that worker
// threads fill at once (each pixel still sees the commands in their order, so the result does not
// depend on the thread count). The offscreen backend reads that surface; the window backend
// uploads it to the window. Textures and materials named by commands must live until EndFrame.
class SoftwareRenderer : public IRenderer {
public:
    // `threads` 0: one per core, at most 8.
    SoftwareRenderer(int width, int height, int threads = 0);
    ~SoftwareRenderer() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void BeginFrame(Color clear) override;
    void Draw(const DrawCommand& cmd) override;
    void ClearMask() override;
    void EndFrame() override;
    Image ReadPixels() const override;
    void SetRenderScale(float scale) override;
    float RenderScale() const override { return scale_; }
    void SetVSync(bool on) override { vsync_ = on; }
    bool VSync() const override { return vsync_; }
    int RefreshRate() const override { return 60; }

    // The internal surface (size: output x render scale), with every recorded command drawn.
    const Image& Surface() const;
    uint64_t PixelsTouched() const { return pixelsTouched_; }
    int Threads() const;
    // Changes the output size (a resized window).
    void Resize(int width, int height);

protected:
    // Rasterises the recorded commands.
    void Flush() const;

    int width_, height_;
    float scale_ = 1;
    bool vsync_ = false;
    mutable Image surface_;

private:
    struct Item {
        DrawCommand cmd;
        bool clearMask = false;
        int y0 = INT_MIN, y1 = INT_MAX;  // the rows the command can touch
    };
    void Reallocate();
    void Scale(DrawCommand& cmd) const;
    mutable std::vector<Item> pending_;
    mutable std::vector<uint8_t> mask_;
    mutable uint64_t pixelsTouched_ = 0;
    std::unique_ptr<RasterWorkers> workers_;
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
