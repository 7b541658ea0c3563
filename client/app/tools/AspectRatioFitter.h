#pragma once

#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::Tools {

// Keeps its rectangle's height at its width divided by the aspect ratio (width over height).
class AspectRatioFitter : public Engine::Component {
public:
    float aspectRatio = 1.0f;

protected:
    void LateUpdate() override {
        if (aspectRatio <= 0)
            return;
        if (auto* rect = GetComponent<Engine::RectTransform>()) {
            const Engine::Vec2 size = rect->SizeDelta();
            rect->SetSizeDelta({size.x, size.x / aspectRatio});
        }
    }
};

}  // namespace Korvane::CxClient::Tools
