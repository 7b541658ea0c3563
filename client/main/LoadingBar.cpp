#include "client/main/LoadingBar.h"

#include <memory>
#include <string>

#include "client/app/GameController.h"
#include "client/app/scenes/FullScreenLoading.h"
#include "client/main/ClientScenes.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Main {

using namespace UI::TemplateParts;

namespace {

void BuildLoadingBar(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(1000);  // over every scene while it loads
    root.AddComponent<Engine::CanvasScaler>().referenceResolution = kLayoutResolution;
    Engine::UiImage& background = Fill(root, "Background").AddComponent<Engine::UiImage>();
    background.SetColor(Engine::Color::Hex(0x0f1c2aff));
    background.SetRaycastTarget(false);
    Label(root, "Caption", {0, 40}, {600, 40}, 26).SetTerm("UI/UIE_Loading_Text");
    Image(root, "Track", {0, -20}, {600, 18}, Engine::Color{1, 1, 1, 0.15f});
    Engine::UiImage& fill = Image(root, "Fill", {0, -20}, {600, 18}, Engine::Color::Hex(0xf2c94cff));
    fill.SetType(Engine::ImageType::Filled);
    auto& bar = root.AddComponent<FullScreenLoadingUI>();
    bar.canvas = &canvas;
    bar.imgFill = &fill;
    bar.txtProgress = &Text(root, "TxtProgress", {0, -55}, {200, 30}, 20);
}

}  // namespace

void RegisterLoadingBar(Engine::GameEngine& engine) {
    engine.Templates().Register(std::string(FullScreenLoading::kTemplate), &BuildLoadingBar);
}

void ShowLoadingFromStart(Engine::GameEngine& engine) {
    // While the first scene loads and the services start; a service may take seconds.
    constexpr float kWhileStarting = 0.5f;
    // The services are up: what is left is the login and the switch to the first scene.
    constexpr float kStarted = 0.9f;
    FullScreenLoading::SetProgress(engine, kWhileStarting);
    auto hook = std::make_shared<Engine::HookId>();
    *hook = engine.Hooks().Add(Engine::FramePhase::AfterUpdate, 0, [&engine, hook] {
        if (GameController::GameInitializeState() != GameController::InitializeState::Completed)
            return;
        FullScreenLoadingUI& bar = FullScreenLoading::Ui(engine);
        // A scene switch that came first has completed the bar already; it stays hidden.
        if (bar.GetGameObject().ActiveSelf())
            bar.SetProgress(kStarted);
        engine.Hooks().Remove(*hook);
    });
}

}  // namespace Korvane::CxClient::Main
