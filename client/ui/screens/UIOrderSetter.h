#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene2d/RendererComponent.h"
#include "engine/ui/Canvas.h"

namespace Korvane::CxClient {

// Puts a screen (its canvas, its listed renderers and nested canvases) on the panel layer at an
// order that follows its place in the screen stack, keeping the authored orders as offsets.
class UIOrderSetterBase : public Engine::Component {
public:
    static constexpr int Multiplier = 15;
    static constexpr const char* kLayer = "UIElementPanel";

    int offset = 0;
    std::vector<Engine::Ref<Engine::RendererComponent>> renderers;
    std::vector<Engine::Ref<Engine::Canvas>> canvases;

    // Captures the authored orders and moves everything to the panel layer; once per opened screen.
    void Init();
    void RefreshOrder();
    // Enables or disables the own canvas and the listed canvases.
    void SetCanvasesActive(bool value);
    virtual int GetOrder() const = 0;

    // The screen's own canvas: by default the canvas on the same object.
    Engine::Canvas* OwnCanvas() const;
    void SetCanvas(Engine::Canvas* c) { canvas_ = c; }

private:
    Engine::Ref<Engine::Canvas> canvas_;
    std::vector<int> _renderersOffset;
};

// offset + sibling index x 15, fixed when the screen is opened.
class UIOrderSetterNormal : public UIOrderSetterBase {
public:
    int GetOrder() const override;
};

// offset + (children of its parent - 1) x 15: the top stack slot, followed on every open and close.
class UIOrderSetterOverlay : public UIOrderSetterBase {
public:
    int GetOrder() const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::SubscriptionId opened_ = 0, closed_ = 0;
};

}  // namespace Korvane::CxClient
