/*
 * Adds up frame time and, when a step is due, shows the next texture, returning to the first after
 * the last.
 */
#include "client/battle_view/effects/LaserEffect.h"

namespace Korvane::CxClient {

void LaserEffect::Awake() {
    lineRenderer = Engine::Ref<Engine::LineRenderer>(GetGameObject().GetComponent<Engine::LineRenderer>());
}

void LaserEffect::Update() {
    fpsCounter += GetEngine().Time().DeltaTime();
    // A rate of zero or less holds the picture and avoids the division; 30 makes a step due after
    // about 0.033 s.
    if (fps <= 0 || fpsCounter < 1.0f / fps)
        return;
    ++animationStep;
    if (animationStep >= static_cast<int>(textures.size()))
        animationStep = 0;
    // A beam without pictures keeps its line as it is.
    if (lineRenderer && !textures.empty())
        lineRenderer->SetSprite(textures[static_cast<std::size_t>(animationStep)]);
    fpsCounter = 0;
}

}  // namespace Korvane::CxClient
