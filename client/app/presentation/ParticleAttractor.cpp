/*
 * Steers particles by rewriting the system's whole particle list each frame: survivors are moved
 * and kept, arrivals are left out. Without a system, a target or particles, nothing changes.
 */
#include "client/app/presentation/ParticleAttractor.h"

#include <cmath>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

void ParticleAttractor::LateUpdate() {
    Attract(GetEngine().Time().DeltaTime());
}

void ParticleAttractor::Attract(float seconds) {
    ParticleSystem* system = particles.Get();
    GameObject* goal = target.Get();
    if (system == nullptr || goal == nullptr || system->ParticleCount() == 0)
        return;
    Vec3 destination = goal->GetTransform().Position();
    // Particles simulated in local space hold positions relative to their system, so the target is
    // shifted to match.
    if (!system->Main().worldSpace)
        destination = destination - system->GetGameObject().GetTransform().Position();
    std::vector<Particle> kept;
    kept.reserve(system->ParticleCount());
    bool arrived = false;
    const float step = speed * seconds;
    for (Particle p : system->GetParticles()) {
        const Vec3 toGoal = destination - p.position;
        const float distance = std::sqrt(toGoal.x * toGoal.x + toGoal.y * toGoal.y + toGoal.z * toGoal.z);
        // At speed 8 and 0.1 s the step is 0.8, so anything within 0.85 arrives. This also
        // prevents overshooting and keeps the division below away from zero.
        if (distance <= arriveDistance + step) {
            arrived = true;  // it reaches the target this step and is gone
            continue;
        }
        const float k = step / distance;
        p.position = p.position + Vec3{toGoal.x * k, toGoal.y * k, toGoal.z * k};
        p.velocity = Vec3{};
        kept.push_back(p);
    }
    system->SetParticles(std::move(kept));
    if (arrived && !attracted_) {
        // Set before the event, so a handler that calls Reset is not overruled.
        attracted_ = true;
        OnFirstParticleAttracted.Invoke();
    }
}

}  // namespace Korvane::Engine
