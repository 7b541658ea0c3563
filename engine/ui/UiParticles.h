#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine {

class ParticleSystem;

// Draws the particles of the particle system on its object inside the canvas, in the canvas's
// order: a system alone draws in the world, under every screen canvas. Positions and sizes are in
// the object's local canvas units (the system simulating in local space) or in world units.
class UiParticles : public Graphic {
public:
    void Draw(UiDrawContext& context) override;

protected:
    void Awake() override;

private:
    Ref<ParticleSystem> system_;
};

}  // namespace Korvane::Engine
