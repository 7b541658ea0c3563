#pragma once
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/SdlRuntime.h"
#include "engine/render/SoftwareRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Korvane::Engine {

struct WindowOptions {
    std::string title = "Corsalis";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
};

// The SDL2 window backend: frames are rasterised by the shared software path into the internal
// surface and presented through an SDL streaming texture, stretched to the window (render scale).
class SdlWindowRenderer : public SoftwareRenderer {
public:
    explicit SdlWindowRenderer(const WindowOptions& options);
    ~SdlWindowRenderer() override;

    void EndFrame() override;
    Image ReadPixels() const override;
    void SetVSync(bool on) override;
    int RefreshRate() const override;

    // When on, every presented frame is read back from the window's renderer (tests, screenshots).
    void SetReadBack(bool on) { readBack_ = on; }
    // Drains SDL's event queue into `input` (after input.NewFrame()); false once the window is closed.
    bool PumpEvents(Input& input);
    void SetTitle(const std::string& title);
    // The screen text clipboard.
    static bool SetClipboardText(const std::string& text);
    static std::string ClipboardText();

private:
    SdlSubsystem video_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool readBack_ = false;
    Image lastFrame_;
    void EnsureTexture(const Image& frame);
};

}  // namespace Korvane::Engine
