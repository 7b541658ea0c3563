/*
 * Shows a term on a label and closes the alert after a delay. ShowAlert sets the text and starts
 * FadeAfter, which waits, runs the callback and then asks for the close.
 */
#include "client/ui/elements/AlertSimple.h"

#include "client/ui/elements/TemplateParts.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::UI {

void AlertSimple::ShowAlert(const std::string& locKey, float duration, std::function<void()> onFaded) {
    if (Engine::LocalizedLabel* text = _locTxt.Get())
        text->SetTerm(locKey);
    StartRoutine(FadeAfter(duration, std::move(onFaded)));
}

// The parameters are taken by value because the routine goes on after ShowAlert has returned.
Engine::Routine AlertSimple::FadeAfter(float duration, std::function<void()> onFaded) {
    co_await Engine::WaitForSeconds{duration};
    // The callback runs before the close is requested, and an empty one is skipped.
    if (onFaded)
        onFaded();
    Close(false);
}

void AlertSimple::BuildTemplate(Engine::GameObject& root) {
    using namespace TemplateParts;
    ElementRoot(root);
    Engine::UiImage& back =
        Image(root, "Back", {0, -220}, {560, 70}, Engine::Color{0.08f, 0.08f, 0.1f, 0.85f});
    back.SetRaycastTarget(false);  // a toast never takes touches
    auto& alert = root.AddComponent<AlertSimple>();
    alert._locTxt = &Label(back.GetGameObject(), "Txt", {0, 0}, {540, 60}, 24);
}

}  // namespace Korvane::CxClient::UI
