#pragma once
// A laser beam's flip-book: the line's picture steps through the textures at `fps`.

#include <vector>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

class LaserEffect final : public Engine::Component {
public:
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    std::vector<Engine::SpritePtr> textures;
    int animationStep = 0;
    float fps = 30;
    float fpsCounter = 0;  // s since the last step

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Korvane::CxClient
