#pragma once
// Draws the living particles of a particle system to a target point: each one flies toward the
// target's world position at `speed` units per second and dies when it arrives; the first arrival
// after each Reset (and after being enabled) raises OnFirstParticleAttracted.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/scene2d/ParticleSystem.h"

namespace Korvane::Engine {

class ParticleAttractor : public Component {
public:
    Ref<ParticleSystem> particles;
    Ref<GameObject> target;
    float speed = 8;  // world units per second
    float arriveDistance = 0.05f;

    Event<> OnFirstParticleAttracted;

    void Reset() { attracted_ = false; }
    bool Attracted() const { return attracted_; }
    // Moves every particle by `seconds` of flight (Update does this every frame).
    void Attract(float seconds);

protected:
    void OnEnable() override { Reset(); }
    // After the particle system's own step, so the steering has the last word in a frame.
    void LateUpdate() override;

private:
    bool attracted_ = false;
};

}  // namespace Korvane::Engine
