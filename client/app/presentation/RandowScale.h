#pragma once

#include <algorithm>
#include <random>

#include "engine/scene/GameObject.h"

// Multiplies the object's local scale by one random factor between the two range values when it
// starts (unseeded: each object differs).
class RandowScale : public Korvane::Engine::Component {
public:
    Korvane::Engine::Vec2 RandomScaleRange{0.5f, 1.0f};

protected:
    void Start() override {
        static std::mt19937 generator{std::random_device{}()};
        const float low = std::min(RandomScaleRange.x, RandomScaleRange.y);
        const float high = std::max(RandomScaleRange.x, RandomScaleRange.y);
        const float factor = std::uniform_real_distribution<float>(low, high)(generator);
        Korvane::Engine::Transform& t = GetTransform();
        const Korvane::Engine::Vec3 s = t.LocalScale();
        t.SetLocalScale({s.x * factor, s.y * factor, s.z * factor});
    }
};
