#pragma once
// The body a projectile flies with: its object moves by the velocity every frame (world units per
// second of scaled time). A projectile without one stays where it was made.

#include "engine/Engine.h"

namespace Korvane::CxClient {

class ProjectileBody final : public Engine::Component {
public:
    Engine::Vec2 velocity;

    void Update() override {
        if (velocity.x == 0 && velocity.y == 0)
            return;
        Engine::Transform& t = GetTransform();
        const float dt = GetEngine().Time().DeltaTime();
        const Engine::Vec3 p = t.Position();
        t.SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
};

}  // namespace Korvane::CxClient
