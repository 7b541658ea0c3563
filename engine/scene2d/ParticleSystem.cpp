/*
 * Simulates particles on the CPU and draws each as one quad. A step first ages, moves and removes
 * the living particles and only then emits bursts and the steady rate, so new particles first move
 * in the next step. Emission runs on time_, nextBurst_ and emitDebt_, which Play resets; stopping
 * ends emission, while living particles run out unless cleared.
 */
#include "engine/scene2d/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameEngine.h"

namespace Korvane::Engine {

void ParticleSystem::Awake() {
    // Seeded here and not in Play, so a replay continues the random sequence instead of repeating
    // it.
    random_.seed(settings_.seed);
    if (settings_.playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    // A running system is not restarted; call Stop first for that.
    if (playing_)
        return;
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear)
        particles_.clear();
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    // Surplus particles are cut from the end; a negative maximum counts as zero.
    if (particles.size() > static_cast<size_t>(std::max(0, settings_.maxParticles)))
        particles.resize(static_cast<size_t>(std::max(0, settings_.maxParticles)));
    particles_ = std::move(particles);
}

void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // In local space particles start around zero and Draw applies the object's matrix, so they
    // follow the object; in world space they stay where they were emitted.
    Vec3 origin = settings_.worldSpace ? GetTransform().Position() : Vec3{};
    float baseAngle = settings_.worldSpace ? GetTransform().Rotation() : 0.0f;
    // At the maximum the rest of the count is dropped, not saved for later.
    for (int i = 0; i < count && particles_.size() < static_cast<size_t>(std::max(0, settings_.maxParticles));
         ++i) {
        // A cone of 30 spreads from -15 to +15 degrees around the base angle, where 0 points along
        // +x.
        float angle = baseAngle + (unit(random_) - 0.5f) * settings_.coneAngle;
        float r = angle * 3.14159265f / 180.0f;
        Vec3 dir{std::cos(r), std::sin(r), 0};
        // The square root spreads particles evenly over the area; without it they would crowd at
        // the centre.
        float radius = settings_.shapeRadius * std::sqrt(unit(random_));
        Particle p;
        p.position = origin + dir * radius;
        p.velocity = dir * settings_.startSpeed;
        // The lower bound keeps the division by lifetime in Simulate valid.
        p.lifetime = p.remaining = std::max(0.001f, settings_.startLifetime);
        p.size = settings_.startSize;
        p.color = settings_.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const FrameTime& t = GetEngine().Time();
    Simulate(settings_.unscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0)
        return;
    // Age and move what lives.
    for (Particle& p : particles_) {
        p.remaining -= dt;
        p.velocity.y -= settings_.gravity * dt;
        p.position = p.position + p.velocity * dt;
        float age = 1 - std::clamp(p.remaining / p.lifetime, 0.0f, 1.0f);
        // Start size 2 with an end factor of 0.5 gives 1.5 at half life. Size and colour are
        // rewritten from the settings in each step, so values given through SetParticles last only
        // until then.
        p.size = settings_.startSize * (1 + (settings_.endSizeFactor - 1) * age);
        p.color = Color::Lerp(settings_.startColor, settings_.endColor, age);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remaining <= 0; }),
                     particles_.end());
    if (!playing_)
        return;
    float before = time_;
    time_ += dt;
    // Bursts must be sorted by time, because the first one still to come ends the loop.
    while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= time_) {
        if (settings_.bursts[nextBurst_].time >= before || before == 0)
            Emit(settings_.bursts[nextBurst_].count);
        ++nextBurst_;
    }
    if (settings_.rateOverTime > 0) {
        // Carries the fraction between steps: a rate of 10 at 0.016 s adds 0.16, so the seventh
        // step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += settings_.rateOverTime * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (time_ >= settings_.duration) {
        if (settings_.looping) {
            // Keeps the overshoot so loops do not drift: 5.02 with a duration of 5 goes on from
            // 0.02.
            time_ = std::fmod(time_, std::max(settings_.duration, 0.001f));
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Draw(RenderContext& context) {
    if (particles_.empty())
        return;
    Affine2 toWorld = settings_.worldSpace ? Affine2{} : ToAffine2(GetTransform().LocalToWorld());
    DrawCommand cmd;
    int sw = 8, sh = 8;
    if (sprite_ && sprite_->Valid()) {
        cmd.texture = sprite_->texture.get();
        cmd.source = sprite_->rect;
        sw = sprite_->rect.w;
        sh = sprite_->rect.h;
    } else {
        cmd.source = {0, 0, sw, sh};
    }
    cmd.material = GetMaterial().get();
    cmd.time = context.time;
    for (const Particle& p : particles_) {
        float kx = p.size / sw, ky = p.size / sh;
        // Only the centre goes through the object's matrix; its scale and rotation do not alter
        // the quad itself.
        Vec2 c = toWorld.Apply(p.position.XY());
        // Read from right to left: source pixels are scaled, flipped and centred on zero, then
        // rotated, then moved to the particle.
        Affine2 quad = Affine2::Translate(c.x, c.y) * Affine2::Rotate(p.rotation) *
                       Affine2{kx, 0, 0, -ky, -p.size * 0.5f, p.size * 0.5f};
        cmd.transform = context.worldToScreen * quad;
        cmd.tint = p.color;
        context.out.Draw(cmd);
    }
}

}  // namespace Korvane::Engine
