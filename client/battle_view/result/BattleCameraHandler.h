#pragma once
// The battle camera: zooms in when the battle starts and out at its end (orthographic sizes from
// curves of the screen's aspect ratio, width / height), and turns touch positions into world
// positions for the battle input.

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Battle {

class BattleCameraHandler final : public Engine::Component {
public:
    // Editor data: aspect ratio -> orthographic size, and the two zooms' times and easings.
    Engine::EaseCurve zoomOutAspectRationConverter, zoomInAspectRatioConverter;
    float startBattleAnimationTime = 1;
    Engine::EaseCurve startBattleAnimation = Engine::EaseCurve::Linear();
    float endBattleAnimationTime = 1;
    Engine::EaseCurve endBattleAnimation = Engine::EaseCurve::Linear();

    Engine::Ref<Engine::Camera> _mainCamera;

    // The main camera's conversion of the screen point (x, y, depth 0); the origin without a camera.
    Engine::Vec3 ScreenToWorldPoint(Engine::Vec2 screen) const;
    void EndBattlePhase();

    // The output's width / height (16:9 without a presentation).
    float Aspect() const;

protected:
    void Start() override;

private:
    void ZoomTo(float size, float seconds, const Engine::EaseCurve& ease);
};

}  // namespace Korvane::CxClient::Battle
