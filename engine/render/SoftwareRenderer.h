#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"

namespace Korvane::Engine {

class RasterWorkers;

// The shared software path: draw commands are recorded during the frame and rasterised at its end
// into an internal surface of output size x render scale, split into horizontal bands that worker
// threads fill at once (each pixel still sees the commands in their order, so the result does not
// depend on the thread count). Under a reduced render scale the surface is stretched (bilinearly)
// onto an output-sized frame and the overlay commands (after BeginOverlay) are drawn onto that at
// full resolution, so the UI stays sharp. The offscreen backend reads the frame; the window backend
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
    void BeginOverlay() override;
    float DrawScale() const override { return overlay_ || !Scaled() ? 1.0f : scale_; }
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
    // The finished frame at output size (the surface itself at render scale 1).
    const Image& Frame() const;

    int width_, height_;
    float scale_ = 1;
    bool vsync_ = false;
    mutable Image surface_;

private:
    struct Item {
        DrawCommand cmd;
        bool clearMask = false;
        int y0 = INT_MIN, y1 = INT_MAX;  // the rows the command can touch
        bool overlay = false;            // drawn at output resolution
    };
    void Reallocate();
    void Scale(DrawCommand& cmd) const;
    // Draws `items` into `target` (with its mask) in bands of rows across the workers; `before`
    // runs first on each band's rows.
    void RasterizeBands(const std::vector<const Item*>& items, Image& target, std::vector<uint8_t>& mask,
                        const std::function<void(int, int)>& before) const;
    // Stretches the surface's rows onto the frame's rows y0..y1.
    void StretchRows(int y0, int y1) const;
    bool Scaled() const { return surface_.Width() != width_ || surface_.Height() != height_; }
    mutable std::vector<Item> pending_;
    mutable std::vector<uint8_t> mask_;
    bool overlay_ = false;
    // Under a reduced render scale: the output-sized frame, its mask, and whether the surface has
    // been stretched onto it this frame.
    mutable Image frame_;
    mutable std::vector<uint8_t> frameMask_;
    mutable bool stretched_ = false;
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
