/*
 * Shows software-rasterised frames in an SDL window and turns SDL's events into input. The
 * constructor opens the window and its renderer; EndFrame takes the finished frame from the base
 * class, uploads it to a streaming texture and copies that over the whole window. PumpEvents
 * passes size changes to the base class, so the next EndFrame finds a frame of another size and
 * replaces the texture. The icon path is shared by the whole process and read once per
 * constructor, so it has to be set before the window is created.
 */
#include "engine/render/SdlWindowRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/input/SdlInputEvents.h"
#include "engine/render/WindowIcon.h"

namespace Korvane::Engine {
namespace {

std::filesystem::path gWindowIcon;

// An icon is optional: an empty path, a file that does not open or a picture that does not decode
// leaves the window as it was, with no error.
void ApplyIcon(SDL_Window* window, const std::filesystem::path& file) {
    // Window managers show icons of up to 256 pixels a side.
    constexpr int kIconPixels = 256;
    if (file.empty())
        return;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw)
        return;
    // Neither loader closes the stream (the 0 tells IMG_Load_RW not to), so the one close below
    // serves both. The extension test is case-sensitive.
    SDL_Surface* icon =
        file.extension() == ".svg" ? IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!icon)
        return;
    // SDL keeps its own copy of the picture, so the surface can be freed at once.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

// The base class is built first, so a size out of range throws before the window exists. The
// destructor does not run when a constructor throws, so each failure below has to release what was
// created by then.
SdlWindowRenderer::SdlWindowRenderer(const WindowOptions& options)
    : SoftwareRenderer(options.width, options.height), video_(SDL_INIT_VIDEO | SDL_INIT_EVENTS) {
    // On a high-density display the window may have more pixels than the width and height asked
    // for; the frame keeps the requested size and is stretched when it is copied.
    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_)
        throw std::runtime_error(std::string("could not open a window: ") + SDL_GetError());
    // SDL's software renderer works everywhere (Xvfb included); the upload is the only work it does.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // Copied before the window is destroyed, as further SDL calls may replace the error text.
        std::string err = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("could not create a window renderer: " + err);
    }
    // Needs renderer_, so it cannot come earlier.
    SetVSync(options.vsync);
    // Without this a finger would arrive twice, as a touch and as a made-up mouse press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    ApplyIcon(window_, WindowIcon());
}

void SetWindowIcon(std::filesystem::path file) {
    gWindowIcon = std::move(file);
}

const std::filesystem::path& WindowIcon() {
    return gWindowIcon;
}

// Children go before their owners: SDL frees a renderer's textures along with it, so destroying
// texture_ after renderer_ would touch freed memory.
SdlWindowRenderer::~SdlWindowRenderer() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

// The frame has the output size whatever the render scale, so changing the scale keeps the texture
// and resizing the window replaces it.
void SdlWindowRenderer::EnsureTexture(const Image& frame) {
    if (texture_ && textureW_ == frame.Width() && textureH_ == frame.Height())
        return;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 frame.Width(), frame.Height());
    if (!texture_)
        throw std::runtime_error(std::string("could not create the frame texture: ") + SDL_GetError());
    textureW_ = frame.Width();
    textureH_ = frame.Height();
}

void SdlWindowRenderer::EndFrame() {
    // Frame() rasterises whatever is still pending, so this is where the drawing work of the frame
    // happens.
    const Image& frame = Frame();
    EnsureTexture(frame);
    // The pitch is in bytes at four per pixel: a 1280-pixel row takes 5120.
    SDL_UpdateTexture(texture_, nullptr, frame.Data(), frame.Width() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    // Read before presenting, because the back buffer's contents are undefined afterwards. The
    // size is the renderer's real output in pixels, and a failed read leaves lastFrame_ unchanged.
    if (readBack_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        Image frame(w, h);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.Data(), w * 4) == 0)
            lastFrame_ = std::move(frame);
    }
    SDL_RenderPresent(renderer_);
}

// Falls back to the software frame when read-back is off or nothing has been read yet.
Image SdlWindowRenderer::ReadPixels() const {
    if (readBack_ && !lastFrame_.Empty())
        return lastFrame_;
    return SoftwareRenderer::ReadPixels();
}

void SdlWindowRenderer::SetVSync(bool on) {
    vsync_ = on;
    SDL_RenderSetVSync(renderer_, on ? 1 : 0);
}

// Asks for the display the window is on at the time of the call, so the answer can change as the
// window moves. SDL reports 0 for an unknown rate, which also ends in the 60 below.
int SdlWindowRenderer::RefreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void SdlWindowRenderer::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlWindowRenderer::SetClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SdlWindowRenderer::ClipboardText() {
    // SDL allocates this string and the caller must release it with SDL_free, hence the copy into
    // out.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

// Call it between frames: a resize drops the commands recorded so far. A quit or close does not
// stop the loop, so the rest of the queue is still delivered.
bool SdlWindowRenderer::PumpEvents(Input& input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Resize(e.window.data1, e.window.data2);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Pointer 0 is the left mouse button; events SDL derives from touches are left to
                // the finger cases.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PointerDown(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PointerUp(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    Vec2 p{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                    input.MouseMove(p);
                    // Hovering reports MouseMove alone; a drag with the left button held also
                    // moves pointer 0.
                    if (e.motion.state & SDL_BUTTON_LMASK)
                        input.PointerMove(0, p);
                }
                break;
            case SDL_MOUSEWHEEL:
                input.Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            // Pointer 0 belongs to the mouse, so finger ids start at 1: device id 7 becomes 8.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger ids are per device and arbitrary; fold them into small positive ids.
                int id = 1 + static_cast<int>(static_cast<uint64_t>(e.tfinger.fingerId) % 1000000);
                // SDL gives touch positions as shares of the window: 0.25 across a 1280-wide
                // output is x = 320.
                Vec2 p{e.tfinger.x * width_, e.tfinger.y * height_};
                if (e.type == SDL_FINGERDOWN)
                    input.PointerDown(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    input.PointerMove(id, p);
                else
                    input.PointerUp(id, p);
                break;
            }
            default:
                FeedSdlKeyboardEvent(input, e);
                break;
        }
    }
    ApplyTextInputRequest(input);
    return open;
}

}  // namespace Korvane::Engine
