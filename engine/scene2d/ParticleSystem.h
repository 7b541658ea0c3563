#pragma once
#include <random>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene2d/RendererComponent.h"

namespace Korvane::Engine {

struct Particle {
    Vec3 position;  // world space, or the system's local space when simulating locally
    Vec3 velocity;
    float lifetime = 1;   // seconds it lives
    float remaining = 1;  // seconds left
    float size = 0.1f;    // world units
    float rotation = 0;   // degrees
    Color color = Color::White();
};

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
};

// A small particle system: emission over time and in bursts, a circular or cone shape, gravity,
// size and colour over the lifetime; particles can be read and written (the rain rockets steer one).
// Simulated in Update on scaled time (or unscaled when set); drawn as sprites or solid squares.
class ParticleSystem : public RendererComponent {
public:
    struct Settings {
        float duration = 1;  // seconds of one emission cycle
        bool looping = false;
        bool playOnAwake = false;
        float startLifetime = 1;
        float startSpeed = 2;
        float startSize = 0.2f;
        float endSizeFactor = 1;  // size at death as a share of the start size
        Color startColor = Color::White();
        Color endColor = {1, 1, 1, 0};
        float gravity = 0;       // world units per second squared, downward
        float rateOverTime = 0;  // particles per second
        std::vector<ParticleBurst> bursts;
        float shapeRadius = 0;  // emission from a disc of this radius
        float coneAngle = 360;  // degrees of spread around the object's +x direction
        int maxParticles = 1000;
        bool worldSpace = true;
        bool unscaledTime = false;
        unsigned seed = 1;
    };

    Settings& Main() { return settings_; }
    const Settings& Main() const { return settings_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    void Play();
    // Stops emitting; living particles play out (or vanish with clear = true).
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Emitting or still has living particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& GetParticles() const { return particles_; }
    void SetParticles(std::vector<Particle> particles);
    // Advances the simulation by `seconds` (Update does this every frame).
    void Simulate(float seconds);

    void Draw(RenderContext& context) override;

protected:
    void Awake() override;
    void Update() override;

private:
    Settings settings_;
    SpritePtr sprite_;
    std::vector<Particle> particles_;
    std::mt19937 random_{1};
    bool playing_ = false;
    float time_ = 0, emitDebt_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace Korvane::Engine
