#pragma once

#include "client/app/IGameService.h"
#include "client/app/graphics/DisplaySettings.h"
#include "client/app/graphics/FPSCounter.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {

// Owns the frame-rate target and the render scale: while the measured frame rate stays below 45
// for timeThreshold seconds the scale steps down by 1 %, while it stays above 55 it steps up by
// 1 %, within [minScale, 0.99]. An application service (its Run sets the frame-rate target).
class GraphicController final : public Engine::Component, public IGameService {
public:
    explicit GraphicController(IDisplaySettings& display) : display_(display) {}

    bool decreaseScale = false;
    bool increaseScale = false;
    Engine::Ref<Tools::FPSCounter> fpsCounter;
    float timeThreshold = 0.2f;
    float minScale = 0.7f;

    float CurrentScale() const { return currentScale_; }
    ScreenResolution CurrentRes() const { return display_.CurrentResolution(); }
    // Applies a render scale above minScale and at most 0.99; anything else changes nothing.
    void SetResolutionScaleFactor(float scale);

    // Records the resolution, switches vertical sync off and sets the frame-rate target (60 on
    // 60 and 120 Hz displays, else 90); completes at once.
    Engine::Task<void> Run() override;
    // Puts the resolution recorded by Run back, exclusive full screen at the current refresh rate.
    void Shutdown() override;

    // The frame-rate target for a display refresh rate.
    static int TargetFrameRateFor(int refreshRate) {
        return refreshRate == 120 || refreshRate == 60 ? 60 : 90;
    }

protected:
    void Update() override;

private:
    IDisplaySettings& display_;
    float currentScale_ = 1.0f;
    ScreenResolution originalRes_;
    float criticalFpsTimer_ = 0.0f;
};

}  // namespace Korvane::CxClient
