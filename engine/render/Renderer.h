#pragma once
#include <string>

#include "engine/render/DrawCommand.h"
#include "engine/render/Image.h"

namespace Korvane::Engine {

// What the scene's draw pass talks to. Commands are given in output pixels (the window or the
// offscreen surface, origin top-left); the renderer applies its render scale internally.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    virtual int Width() const = 0;   // output width in pixels
    virtual int Height() const = 0;  // output height in pixels
    virtual void BeginFrame(Color clear) = 0;
    virtual void Draw(const DrawCommand& cmd) = 0;
    virtual void ClearMask() = 0;
    // The frame's remaining commands (the screen-space UI and its text) are drawn at the output's
    // full resolution whatever the render scale; the commands before it are scaled. Until the next
    // BeginFrame.
    virtual void BeginOverlay() {}
    // Surface pixels per output pixel for the commands drawn now: the render scale, 1 after
    // BeginOverlay (pictures and text are rasterised for the pixels they will cover).
    virtual float DrawScale() const { return RenderScale(); }
    virtual void EndFrame() = 0;
    // The last finished frame at output size, read back from wherever it was shown.
    virtual Image ReadPixels() const = 0;

    // Internal render resolution as a share of the output (0 < scale <= 1, clamped to [0.1, 1]).
    virtual void SetRenderScale(float scale) = 0;
    virtual float RenderScale() const = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool VSync() const = 0;
    // The display's refresh rate in Hz; 60 when unknown.
    virtual int RefreshRate() const = 0;
};

}  // namespace Korvane::Engine
