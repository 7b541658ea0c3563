/*
 * Carries out display requests on the engine and its presentation. The presentation is looked up
 * on every call, so one that appears later is picked up; while there is none, vertical sync and
 * render scale requests are dropped. The frame rate target goes to the engine itself and needs no
 * presentation.
 */
#include "client/app/graphics/DisplaySettings.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient {

ScreenResolution EngineDisplaySettings::CurrentResolution() const {
    if (const Engine::Presentation* view = Engine::Presentation::Of(engine_)) {
        const Engine::IRenderer& renderer = view->Renderer();
        return {renderer.Width(), renderer.Height(), renderer.RefreshRate()};
    }
    // Rounds to whole hertz, since callers compare the rate with exact integers: 59.94 becomes 60.
    return {0, 0, static_cast<int>(std::lround(engine_.Device().RefreshRate()))};
}

// Mode and refresh rate are ignored, so a request that differs only in those returns without a
// warning.
void EngineDisplaySettings::SetResolution(int width, int height, FullScreenMode /*mode*/,
                                          int /*refreshRate*/) {
    const ScreenResolution current = CurrentResolution();
    if (current.width == width && current.height == height)
        return;
    engine_.Log().Warning(fmt::format("The output stays at {} x {}: the window cannot switch to {} x {}",
                                      current.width, current.height, width, height));
}

void EngineDisplaySettings::SetVSync(bool on) {
    if (Engine::Presentation* view = Engine::Presentation::Of(engine_))
        view->SetVSync(on);
}

void EngineDisplaySettings::SetTargetFrameRate(int framesPerSecond) {
    engine_.SetTargetFrameRate(framesPerSecond);
}

void EngineDisplaySettings::SetRenderScale(float scale) {
    if (Engine::Presentation* view = Engine::Presentation::Of(engine_))
        view->SetRenderScale(scale);
}

}  // namespace Korvane::CxClient
