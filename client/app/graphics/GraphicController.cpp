/*
 * Adapts the render scale to the measured frame rate. Update keeps one signed timer, negative
 * while frames are slow and positive while they are fast, and asks SetResolutionScaleFactor for a
 * step once it passes timeThreshold. Run must come before Shutdown, which restores the size Run
 * recorded.
 */
#include "client/app/graphics/GraphicController.h"

#include <algorithm>

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

void GraphicController::SetResolutionScaleFactor(float scale) {
    // Out-of-range steps are dropped, not clamped: with minScale 0.7, a step from 0.705 to about
    // 0.698 leaves the scale at 0.705.
    if (scale > 0.99f || scale < minScale)
        return;
    currentScale_ = std::clamp(scale, minScale, 1.0f);
    display_.SetRenderScale(scale);
}

Engine::Task<void> GraphicController::Run() {
    originalRes_ = display_.CurrentResolution();
    display_.SetVSync(false);
    display_.SetTargetFrameRate(TargetFrameRateFor(originalRes_.refreshRate));
    co_return;
}

void GraphicController::Shutdown() {
    display_.SetResolution(originalRes_.width, originalRes_.height, FullScreenMode::ExclusiveFullScreen,
                           display_.CurrentResolution().refreshRate);
}

void GraphicController::Update() {
    const Tools::FPSCounter* counter = fpsCounter.Get();
    // Before its first interval has ended the meter reads 0; taking that for a low frame rate
    // would lower the scale on every start, also on the fastest device.
    if (!counter || !counter->HasMeasured()) {
        criticalFpsTimer_ = 0.0f;
        return;
    }
    const float fps = counter->FPS();
    const float dt = GetEngine().Time().DeltaTime();
    if (decreaseScale && fps < 45.0f) {
        // Discards time gathered on the fast side, so a slow spell is counted from zero. At 0.03 s
        // per frame and a threshold of 0.2, the seventh slow frame reaches -0.21 and triggers the
        // step.
        if (criticalFpsTimer_ > 0.0f)
            criticalFpsTimer_ = 0.0f;
        criticalFpsTimer_ -= dt;
        if (criticalFpsTimer_ < -timeThreshold) {
            criticalFpsTimer_ = 0.0f;
            SetResolutionScaleFactor(currentScale_ * 0.99f);
        }
    } else if (increaseScale && fps > 55.0f) {
        if (criticalFpsTimer_ < 0.0f)
            criticalFpsTimer_ = 0.0f;
        criticalFpsTimer_ += dt;
        if (criticalFpsTimer_ > timeThreshold) {
            criticalFpsTimer_ = 0.0f;
            SetResolutionScaleFactor(currentScale_ * 1.01f);
        }
    } else {
        // A rate between the limits, or one whose direction is switched off, breaks the run, so
        // only uninterrupted spells count.
        criticalFpsTimer_ = 0.0f;
    }
}

}  // namespace Korvane::CxClient
