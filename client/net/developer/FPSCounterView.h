#pragma once
// The frame-rate label: frames per second, the render scale and the resolution, in a grey box near
// the top of the screen. Not gated by the developer switch; it shows wherever a scene places it.

#include <string>

#include "client/app/graphics/FPSCounter.h"
#include "client/app/graphics/GraphicController.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::Developer {

class FPSCounterView final : public Engine::Component {
public:
    // Added to this object on the first frame when not set.
    Engine::Ref<Tools::FPSCounter> counter;
    bool left = false;
    std::string font = Engine::FontLibrary::kDefaultFamily;
    // The graphics controller to read; the root object's when not set.
    Engine::Ref<GraphicController> graphics;

    struct LabelStyle {
        int fontSize = 0;
        int margin = 0;  // overflow margin on every side
    };

    // "<fps> - <scale>%\n<height>:<width>": the rate truncated, the scale in whole percent.
    static std::string LabelText(float fps, float renderScale, int resolutionHeight, int resolutionWidth);
    static LabelStyle StyleFor(int screenWidth, int screenHeight);
    // The label's box in screen pixels, from the top-left corner.
    static Engine::RectF LabelRect(int screenWidth, int screenHeight, bool left, float lineHeight, int lines);

    const Engine::Ref<Engine::UiText>& Label() const { return label_; }

protected:
    void Start() override;
    void Update() override;

private:
    void BuildLabel();

    Engine::Ref<Engine::GameObject> canvas_;
    Engine::Ref<Engine::RectTransform> box_;
    Engine::Ref<Engine::UiText> label_;
};

}  // namespace Korvane::CxClient::Developer
