/*
 * Sets the scale factor of the Canvas on the same object from the renderer's output size, and
 * leaves it alone while there is no canvas or presentation.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/ui/Canvas.h"

namespace Korvane::Engine {

float CanvasScaler::FitScale(Vec2 reference, int width, int height) {
    if (reference.x <= 0 || reference.y <= 0 || width <= 0 || height <= 0)
        return 1;
    // The smaller ratio wins, so neither side overflows: 1920 x 800 over 960 x 540 gives min(2,
    // 1.48).
    return std::min(static_cast<float>(width) / reference.x, static_cast<float>(height) / reference.y);
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    const Presentation* presentation = Presentation::Of(GetEngine());
    if (canvas == nullptr || presentation == nullptr)
        return;
    const IRenderer& renderer = presentation->Renderer();
    canvas->SetScaleFactor(FitScale(referenceResolution, renderer.Width(), renderer.Height()));
}

}  // namespace Korvane::Engine
