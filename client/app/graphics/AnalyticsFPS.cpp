/*
 * Counts down by frame time and sends a MeanFPS event with the meter's latest rate whenever the
 * countdown drops below zero. The meter's updateInterval sets the pace, and without a meter or
 * analytics the countdown stands still.
 */
#include "client/app/graphics/AnalyticsFPS.h"

#include "client/app/analytics/SOAnalyticCollection.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::Tools {

void AnalyticsFPS::OnSingletonAwake() {
    if (const FPSCounter* meter = counter.Get())
        timer_ = meter->updateInterval;
}

void AnalyticsFPS::Update() {
    const FPSCounter* meter = counter.Get();
    if (!meter || !analytics)
        return;
    timer_ -= GetEngine().Time().DeltaTime();
    if (timer_ < 0.0f) {
        IAnalyticEvent::MeanFPS record;
        // The cast drops the fraction, so 59.9 is reported as 59.
        record.FPS = static_cast<int>(meter->FPS());
        const Engine::Scene* active = GetEngine().Scenes().ActiveScene();
        record.Scene = active ? active->Name() : std::string();
        analytics->SendEvent(record);
        timer_ = meter->updateInterval;
    }
}

}  // namespace Korvane::CxClient::Tools
