/*
 * Sets the main camera's orthographic size from curves of the aspect ratio and tweens between a
 * wide and a close view. Start finds and keeps the camera, and EndBattlePhase and the point
 * conversion use that kept reference. Until a camera is found, zooming does nothing.
 */
#include "client/battle_view/result/BattleCameraHandler.h"

namespace Korvane::CxClient::Battle {

float BattleCameraHandler::Aspect() const {
    Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
    if (view == nullptr || view->Renderer().Height() <= 0)
        return 16.0f / 9.0f;
    return static_cast<float>(view->Renderer().Width()) / static_cast<float>(view->Renderer().Height());
}

void BattleCameraHandler::Start() {
    Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
    Engine::Camera* camera = view != nullptr ? view->MainCamera() : nullptr;
    // Without a presentation, or when it has no main camera, the object tagged MainCamera is
    // tried.
    if (camera == nullptr) {
        if (Engine::GameObject* tagged = GetEngine().FindWithTag("MainCamera"))
            camera = tagged->GetComponent<Engine::Camera>();
    }
    _mainCamera = camera;
    if (!_mainCamera)
        return;
    const float aspect = Aspect();
    // The wide size is set at once, so that the zoom in starts from it.
    _mainCamera->SetOrthographicSize(zoomOutAspectRationConverter.Evaluate(aspect));
    ZoomTo(zoomInAspectRatioConverter.Evaluate(aspect), startBattleAnimationTime, startBattleAnimation);
}

void BattleCameraHandler::EndBattlePhase() {
    ZoomTo(zoomOutAspectRationConverter.Evaluate(Aspect()), endBattleAnimationTime, endBattleAnimation);
}

void BattleCameraHandler::ZoomTo(float size, float seconds, const Engine::EaseCurve& ease) {
    if (!_mainCamera)
        return;
    Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
    if (view == nullptr || seconds <= 0) {  // nothing runs tweens: the size lands at once
        _mainCamera->SetOrthographicSize(size);
        return;
    }
    // Running tweens of the camera go first, so an end zoom that begins during the start zoom does
    // not compete with it for the size.
    view->Tweens().Kill(_mainCamera.Get());
    view->Tweens().OrthoSize(*_mainCamera, size, seconds)->SetEase(ease);
}

Engine::Vec3 BattleCameraHandler::ScreenToWorldPoint(Engine::Vec2 screen) const {
    return _mainCamera ? _mainCamera->ScreenToWorldPoint(screen) : Engine::Vec3{};
}

}  // namespace Korvane::CxClient::Battle
