#pragma once
// A rain rocket: particle 0 of its particle system is the rocket. It hangs for 2.2 s after the
// launch, then is steered toward the target and can only explode after that.

#include "client/battle_view/effects/Bullet.h"

namespace Korvane::CxClient {

class RainRocketBullet final : public Bullet {
public:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    float _absorbRatio = 7500;
    double startTime = 0;  // wall clock, ms

    static constexpr double kHangSeconds = 2.2;
    static constexpr float kMaxSteer = 0.05f;
    static constexpr float kHitDistance = 0.6f;

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<Engine::Particle> buffer_;  // one particle
};

}  // namespace Korvane::CxClient
