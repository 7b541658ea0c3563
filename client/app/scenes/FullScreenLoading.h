#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Canvas;
class GameEngine;
class UiImage;
class UiText;
}  // namespace Korvane::Engine

namespace Korvane::CxClient {

// The full-screen loading bar. Its progress never goes backwards: it climbs towards the target by
// 3 % a frame while more than 0.3 below it, else by 1 %, and hides once it and the target reach 1.
class FullScreenLoadingUI final : public Engine::Component {
public:
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::UiText> txtProgress;
    Engine::Ref<Engine::UiImage> imgFill;

    // Shows a hidden bar from 0, then aims at the value.
    void SetProgress(float value);
    // The text is the value as a whole percentage of at least two digits; the fill is the value.
    void SetProgressVisual(float value);
    void SetActive(bool value);

    float CurrentProgress() const { return currentProgress_; }
    float TargetProgress() const { return targetProgress_; }

protected:
    void OnEnable() override { SetProgressVisual(0.07f); }
    void Update() override;

private:
    float currentProgress_ = 0;
    float targetProgress_ = 0;
};

// The one loading bar of the application, made on first use from its template and kept across
// scene loads.
class FullScreenLoading {
public:
    // The template address of the bar among the built-in resources.
    static constexpr std::string_view kTemplate = "Resources/FullScreenLoading";

    static void SetProgress(Engine::GameEngine& engine, float value) { Ui(engine).SetProgress(value); }
    static void Complete(Engine::GameEngine& engine) { SetProgress(engine, 1.0f); }
    // The bar, made when there is none; without a registered template it is a bare object that
    // keeps the progress and shows nothing.
    static FullScreenLoadingUI& Ui(Engine::GameEngine& engine);
};

}  // namespace Korvane::CxClient
