/*
 * Steers a rocket that is the first particle of a particle system. Each Update copies that
 * particle, points its velocity by the target's direction and writes it back, then ends the flight
 * once the rocket is close enough. Start notes the time from which the hang and the growing steer
 * are measured.
 */
#include "client/battle_view/effects/RainRocketBullet.h"

#include <algorithm>
#include <cmath>

#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

void RainRocketBullet::Start() {
    startTime = CxShared::TimeModule::GetTimestamp();
    GetEngine().Destroy(&GetGameObject(), DestroyTime);
    active = true;
}

void RainRocketBullet::Update() {
    if (!_particleSystem || _particleSystem->ParticleCount() == 0)
        return;
    buffer_.assign(_particleSystem->GetParticles().begin(), _particleSystem->GetParticles().begin() + 1);
    Engine::Particle& rocket = buffer_[0];
    const Engine::Vec3 at = rocket.position;
    const double t = (CxShared::TimeModule::GetTimestamp() - startTime) / 1000.0;
    // Zero while the rocket hangs, then growing by 0.5 per second up to kMaxSteer.
    const float m =
        t < kHangSeconds ? 0.0f : std::min(kMaxSteer, static_cast<float>((t - kHangSeconds) * 0.5));
    const float k = m * GetEngine().Time().DeltaTime() * _absorbRatio;
    const bool ours = owner == Owner::ours;
    const float o = ours ? 0.5f : -0.5f;
    float dx = target.x - at.x, dy = target.y - (at.y + o);
    const float length = std::sqrt(dx * dx + dy * dy);
    // On the target itself there is no direction, and the division would fail.
    if (length > 1e-5f) {
        dx /= length;
        dy /= length;
    } else {
        dx = dy = 0;
    }
    const float sign = ours ? 1.0f : -1.0f;
    rocket.velocity = {sign * dx * k, sign * dy * k, 0};
    // The whole list is written back, so the other particles stay as they were.
    std::vector<Engine::Particle> all = _particleSystem->GetParticles();
    all[0] = rocket;
    _particleSystem->SetParticles(std::move(all));

    // Requires some steer, so a rocket still hanging cannot explode, however near its target is.
    if (active && m > 0 && std::hypot(target.x - at.x, target.y - at.y) <= kHitDistance) {
        GetTransform().SetLocalScale({0, 0, 0});
        _particleSystem->Stop();
        for (auto& system : particleSystems) {
            if (system)
                system->Stop();
        }
        active = false;
        MakeEffect(explosionEffect, at);
        PlayExplosionSound();
    }
}

}  // namespace Korvane::CxClient
