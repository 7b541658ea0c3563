/*
 * Draws a two-line label over the game and rewrites it on each frame. Start makes sure there is a
 * rate counter; the first Update that finds a graphics controller, a presentation and that counter
 * builds the canvas, box and text, and later ones reuse them. The static helpers turn plain
 * numbers into text and pixel sizes without touching the scene, so they work before a label
 * exists.
 */
#include "client/net/developer/FPSCounterView.h"

#include <cmath>

#include "client/app/GameController.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::Developer {

namespace {
// Above every screen and dialog layer.
constexpr int kLabelSortingOrder = 32000;
const Engine::Color kBackground{0.5f, 0.5f, 0.5f, 0.6f};
}  // namespace

// For 59.9 frames, a scale of 0.75 and a resolution of 1920 by 1080 this gives "59 - 75%" and
// below it "1080:1920", height first.
std::string FPSCounterView::LabelText(float fps, float renderScale, int resolutionHeight,
                                      int resolutionWidth) {
    const float percent = renderScale * 100.0f;
    // Whole percent, halves away from zero.
    const long long shownPercent = std::llround(static_cast<double>(percent));
    return std::to_string(static_cast<long long>(std::trunc(fps))) + " - " + std::to_string(shownPercent) +
           "%\n" + std::to_string(resolutionHeight) + ":" + std::to_string(resolutionWidth);
}

// Both sizes are cut down to whole pixels: a 1920 by 1080 screen gives a font size of 43 (43.2)
// and a margin of 5 (5.76).
FPSCounterView::LabelStyle FPSCounterView::StyleFor(int screenWidth, int screenHeight) {
    LabelStyle style;
    style.fontSize = screenHeight / 25;
    style.margin = static_cast<int>(static_cast<float>(screenWidth) * 0.003f);
    return style;
}

// At 1920 by 1080 the right-hand box starts at x 1632 and is 230.4 wide, which leaves 3% of the
// width free; the left-hand one starts at 38.4. The top is a whole number, 1080 / 20 = 54.
Engine::RectF FPSCounterView::LabelRect(int screenWidth, int screenHeight, bool left, float lineHeight,
                                        int lines) {
    const float w = static_cast<float>(screenWidth);
    Engine::RectF rect;
    rect.x = left ? 0.02f * w : 0.85f * w;
    rect.y = static_cast<float>(screenHeight / 20);
    rect.w = 0.12f * w;
    rect.h = lineHeight * static_cast<float>(lines);
    return rect;
}

void FPSCounterView::Start() {
    if (!counter)
        counter = Engine::Ref<Tools::FPSCounter>(&GetGameObject().AddComponent<Tools::FPSCounter>());
}

void FPSCounterView::BuildLabel() {
    canvas_ = GetEngine().CreateObject("FPSCounterCanvas", &GetGameObject());
    canvas_->AddComponent<Engine::RectTransform>();
    canvas_->AddComponent<Engine::Canvas>().SetSortingOrder(kLabelSortingOrder);
    auto box = GetEngine().CreateObject("FPSCounterBox", canvas_.Get());
    auto& rect = box->AddComponent<Engine::RectTransform>();
    // Anchor and pivot share the top-left corner, so Update can place the box by its offset from
    // there, with y negated because it counts downwards.
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    box_ = Engine::Ref<Engine::RectTransform>(&rect);
    auto& background = box->AddComponent<Engine::UiImage>();
    background.SetColor(kBackground);
    background.SetRaycastTarget(false);
    auto text = GetEngine().CreateObject("FPSCounterText", box.Get());
    text->AddComponent<Engine::RectTransform>().Stretch();
    auto& label = text->AddComponent<Engine::UiText>();
    label.SetRaycastTarget(false);
    label.SetColor(Engine::Color::White());
    label.SetFontFamily(font);
    label.SetRichText(false);
    // Update tests this reference to decide whether to build, so it is set once the whole tree
    // stands.
    label_ = Engine::Ref<Engine::UiText>(&label);
}

void FPSCounterView::Update() {
    GraphicController* controller =
        graphics ? graphics.Get() : GameController::TryGetService<GraphicController>();
    Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
    if (controller == nullptr || view == nullptr || !counter)
        return;
    if (!label_)
        BuildLabel();

    const int width = view->Renderer().Width();
    const int height = view->Renderer().Height();
    const ScreenResolution res = controller->CurrentRes();
    const std::string text = LabelText(counter->FPS(), controller->CurrentScale(), res.height, res.width);
    const LabelStyle style = StyleFor(width, height);

    Engine::TextStyle textStyle;
    textStyle.family = font;
    textStyle.size = style.fontSize;
    // A line's height is the advance from one line to the next, which is more than a glyph's.
    const float lineHeight =
        view->Text().Measure("0\n0", textStyle).y - view->Text().Measure("0", textStyle).y;
    // Two lines, to match the single line break that LabelText writes.
    const Engine::RectF rect = LabelRect(width, height, left, lineHeight, 2);

    // The text fills the rectangle; the grey background overflows it by the margin on every side.
    const float margin = static_cast<float>(style.margin);
    label_->SetText(text);
    label_->SetFontSize(style.fontSize);
    // The text is stretched over the box, so a negative delta insets it: with a margin of 5 the
    // box is 10 wider than the rectangle and the text 10 narrower than the box.
    label_->GetGameObject().GetComponent<Engine::RectTransform>()->SetSizeDelta({-2 * margin, -2 * margin});
    box_->SetAnchoredPosition({rect.x - margin, -(rect.y - margin)});
    box_->SetSizeDelta({rect.w + 2 * margin, rect.h + 2 * margin});
}

}  // namespace Korvane::CxClient::Developer
