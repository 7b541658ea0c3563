#pragma once
// A bar's fill drawn in the world: the node's x scale is the filled share, so a sprite whose
// pivot is its left edge grows from the left. The trailing damage fill and the main fill of
// every bar are one of these.

#include "engine/Engine.h"
#include "engine/tween/Ease.h"

namespace Korvane::Engine {
class TweenManager;
}

namespace Korvane::CxClient {

class BarFill final : public Engine::Component {
public:
    float Fill() const { return fill_; }
    // Clamped to 0..1.
    void SetFill(float fill);
    // Moves the fill to `to` over `seconds` of scaled time; at once when the engine has no
    // presentation (nothing runs tweens there). Stops a running fill tween first.
    void TweenTo(float to, float seconds, Engine::Ease ease = Engine::Ease::Linear);
    void StopTween();

private:
    float fill_ = 1;
};

// The presentation's tween runner of an engine, or null when it has none.
Engine::TweenManager* TweensOf(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient
