// Opens the SDL2 window backend (under Xvfb in CI), draws one frame, reads it back from the window's
// renderer and checks a few pixels. Exit code 0 on success.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/art/ShapePainter.h"
#include "engine/render/SdlWindowRenderer.h"

using namespace Korvane::Engine;

namespace {

// Turns focus and pause callbacks into words in a vector owned by the caller, so that their order
// and number can be compared with one list.
struct StateJournal : Component {
    explicit StateJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnApplicationFocus(bool focus) override { journal_.push_back(focus ? "focus" : "focus lost"); }
    void OnApplicationPause(bool paused) override { journal_.push_back(paused ? "pause" : "resume"); }
    std::vector<std::string>& journal_;
};

// Queues a synthetic window event for the next pump. SDL copies the event into its queue, so the
// local may go out of scope.
void PushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    SDL_PushEvent(&e);
}

// The window's focus and minimise events reach the components once per real change, after the
// frame's event pump.
int CheckAppState(const WindowOptions& options) {
    HeadlessRunner runner;
    GameEngine& engine = runner.Engine();
    Presentation view(engine, std::make_unique<SdlWindowRenderer>(options));
    std::vector<std::string> journal;
    engine.CreateObject("State")->AddComponent<StateJournal>(journal);
    runner.Step(3);  // the window's own first focus events, if the X server sends any
    // The check needs a focused start: without focus, the first FOCUS_LOST below would be no
    // change and would leave no entry.
    if (!engine.HasFocus()) {
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        runner.Step();
    }
    // Drops whatever the set-up steps recorded, so that the comparison sees the five events below
    // alone.
    journal.clear();
    for (Uint8 kind : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_FOCUS_LOST),
                       Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_RESTORED),
                       Uint8(SDL_WINDOWEVENT_FOCUS_GAINED)})
        PushWindowEvent(kind);
    // One step pumps all five events. The second FOCUS_LOST changes nothing, so four entries are
    // expected.
    runner.Step();
    const std::vector<std::string> expected{"focus lost", "pause", "resume", "focus"};
    if (journal != expected) {
        std::string seen;
        for (const std::string& j : journal)
            seen += j + "; ";
        std::fprintf(stderr, "the components saw: %s\n", seen.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main() {
    try {
        WindowOptions options;
        options.title = "Corsalis window smoke test";
        options.width = 320;
        options.height = 200;
        options.vsync = false;
        options.resizable = false;
        SdlWindowRenderer window(options);
        // Read-back is switched on before the first frame is drawn; the pixels are fetched after
        // the last EndFrame.
        window.SetReadBack(true);
        Input input;
        // A red disc of radius 30 about (32, 32), which leaves a 2 pixel margin inside the 64x64
        // sprite.
        SpritePtr disc = RenderSprite(64, 64, [](ShapePainter& p) {
            p.Circle({32, 32}, 30, {Color::Red()});
        });

        Image frame;
        for (int i = 0; i < 3; ++i) {  // a few frames so the window is mapped and events flow
            input.NewFrame();
            window.PumpEvents(input);
            // Clears to opaque blue, the colour the background pixel is tested for.
            window.BeginFrame({0, 0, 1, 1});
            DrawCommand cmd;
            cmd.texture = disc->texture.get();
            cmd.source = disc->rect;
            // Moves the disc's centre from (32, 32) to (132, 82), the pixel sampled below. The
            // disc then covers x 102 to 162 and y 52 to 112, so (10, 10) stays background.
            cmd.transform = Affine2::Translate(100, 50);
            window.Draw(cmd);
            window.EndFrame();
        }
        frame = window.ReadPixels();
        // The size is checked first, so both sampled points are known to lie inside the image.
        if (frame.Width() != 320 || frame.Height() != 200) {
            std::fprintf(stderr, "read back %dx%d, expected 320x200\n", frame.Width(), frame.Height());
            return 1;
        }
        Rgba8 centre = frame.At(132, 82), background = frame.At(10, 10);
        // Five levels of tolerance on red and blue allow for small rounding in the renderer. Green
        // is printed but not tested.
        if (centre.r < 250 || centre.b > 5 || background.b < 250 || background.r > 5) {
            std::fprintf(stderr, "unexpected pixels: centre %d,%d,%d background %d,%d,%d\n", centre.r,
                         centre.g, centre.b, background.r, background.g, background.b);
            return 1;
        }
        // Opens a second window with the same options while this one still exists.
        if (CheckAppState(options) != 0)
            return 1;
        std::printf("window smoke test passed (refresh rate %d Hz)\n", window.RefreshRate());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window smoke test failed: %s\n", e.what());
        return 1;
    }
}
