/*
 * Keeps one loading bar and moves it toward the last requested progress in small steps per frame.
 * SetProgress only stores the target; Update moves the shown value, redraws the text and fill, and
 * hides the object at the end. Ui finds the bar or builds it, and the static reference in Instance
 * carries it between calls.
 */
#include "client/app/scenes/FullScreenLoading.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient {

void FullScreenLoadingUI::SetProgress(float value) {
    // A finished bar still holds a progress of 1. Without this reset, Update would lift any new
    // target to 1 and hide the bar at once.
    if (!GetGameObject().ActiveSelf()) {
        currentProgress_ = 0;
        SetActive(true);
    }
    targetProgress_ = value;
}

void FullScreenLoadingUI::SetProgressVisual(float value) {
    // A value of 0.07 shows as "07%".
    if (Engine::UiText* text = txtProgress.Get())
        text->SetText(fmt::format("{:02d}%", std::lround(value * 100.0f)));
    if (Engine::UiImage* image = imgFill.Get())
        image->SetFillAmount(value);
}

void FullScreenLoadingUI::SetActive(bool value) {
    GetGameObject().SetActive(value);
}

void FullScreenLoadingUI::Update() {
    // A target below the shown value is raised to it: at 0.6, a request for 0.4 leaves the bar at
    // 0.6.
    if (currentProgress_ > targetProgress_) {
        targetProgress_ = currentProgress_;
    } else if (currentProgress_ < targetProgress_) {
        // From 0 to 0.5 the bar takes seven steps of 0.03 to reach 0.21, where the gap is 0.29,
        // and goes on in steps of 0.01.
        currentProgress_ += targetProgress_ - currentProgress_ > 0.3f ? 0.03f : 0.01f;
        // The steps add up with rounding errors; landing a hair below the target must not lead to
        // one more step past it (a bar at 51 % for a target of 50 %, or at 101 %).
        if (currentProgress_ > targetProgress_)
            currentProgress_ = targetProgress_;
        SetProgressVisual(currentProgress_);
    }
    if (currentProgress_ >= 1.0f && targetProgress_ >= 1.0f)
        SetActive(false);
}

namespace {
Engine::Ref<FullScreenLoadingUI>& Instance() {
    static Engine::Ref<FullScreenLoadingUI> instance;
    return instance;
}
}  // namespace

FullScreenLoadingUI& FullScreenLoading::Ui(Engine::GameEngine& engine) {
    Engine::Ref<FullScreenLoadingUI>& instance = Instance();
    // An empty reference leads to a new bar, so callers get a valid one on every call.
    if (FullScreenLoadingUI* ui = instance.Get())
        return *ui;
    Engine::Ref<Engine::GameObject> made;
    if (engine.Templates().Contains(kTemplate))
        made = engine.Instantiate(kTemplate);
    if (!made)
        made = engine.CreateObject("FullScreenLoading");
    engine.DontDestroyOnLoad(*made);
    FullScreenLoadingUI* ui = made->GetComponentInChildren<FullScreenLoadingUI>(true);
    if (!ui)
        ui = &made->AddComponent<FullScreenLoadingUI>();
    // The bar starts hidden; SetProgress shows it.
    ui->GetGameObject().SetActive(false);
    instance = ui;
    return *ui;
}

}  // namespace Korvane::CxClient
