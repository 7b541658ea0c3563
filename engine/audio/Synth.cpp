/*
 * Builds short sound effects from arithmetic instead of files. Render turns one wave with a pitch
 * sweep and a fading envelope into 16-bit samples, and Mix lays such parts over each other into a
 * clip. The named effects differ in the parts they pass; a fresh noise source in each Render makes
 * repeated calls give equal samples.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace Korvane::Engine::Synth {
namespace {
constexpr double kTwoPi = 6.283185307179586;

// A fixed-seed noise source: every run synthesises the same clips.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        // Xorshift: a state of 0 would stay 0 for good, so the seed must not be 0.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float Sample(Wave wave, double phase, Noise& noise) {
    double frac = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * frac));
        case Wave::Square:
            return frac < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle:
            return static_cast<float>(frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac);
        case Wave::Saw:
            return static_cast<float>(2 * frac - 1);
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

std::vector<int16_t> Render(Wave wave, float fromHz, float toHz, float seconds, float volume, int rate) {
    size_t n = static_cast<size_t>(std::max(0.0f, seconds) * rate);
    std::vector<int16_t> out(n);
    Noise noise;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate, u = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        double hz = fromHz + (toHz - fromHz) * u;
        // Phase is summed step by step, because hz * t would give the wrong pitch while hz
        // changes.
        phase += hz / rate;
        // A 4 ms rise avoids a click at the start; the decay reaches exp(-4), about 0.018, at the
        // last sample.
        double envelope = std::min(1.0, t / 0.004) * std::exp(-4.0 * u);
        float s = Sample(wave, phase, noise) * volume * static_cast<float>(envelope);
        out[i] = static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    }
    return out;
}

AudioClipPtr Mix(const std::string& name, const std::vector<std::vector<int16_t>>& parts, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    size_t n = 0;
    for (const auto& p : parts)
        n = std::max(n, p.size());
    clip->samples.assign(n, 0);
    // The sum is taken as int and then limited: 20000 + 20000 gives 32767 instead of wrapping to a
    // negative value.
    for (const auto& p : parts)
        for (size_t i = 0; i < p.size(); ++i)
            clip->samples[i] = static_cast<int16_t>(std::clamp(clip->samples[i] + p[i], -32767, 32767));
    return clip;
}
}  // namespace

AudioClipPtr Tone(const std::string& name, Wave wave, float fromHz, float toHz, float seconds, float volume,
                  int sampleRate) {
    return Mix(name, {Render(wave, fromHz, toHz, seconds, volume, sampleRate)}, sampleRate);
}

AudioClipPtr Click() {
    return Tone("click", Wave::Triangle, 1800, 900, 0.05f, 0.5f);
}

AudioClipPtr Shot() {
    return Mix(
        "shot",
        {Render(Wave::Noise, 0, 0, 0.18f, 0.45f, 44100), Render(Wave::Square, 320, 90, 0.18f, 0.25f, 44100)},
        44100);
}

// The two volumes add up to 0.95, so the sum stays below the limit in Mix.
AudioClipPtr Explosion() {
    return Mix("explosion",
               {Render(Wave::Noise, 0, 0, 0.9f, 0.55f, 44100), Render(Wave::Sine, 70, 35, 0.9f, 0.4f, 44100)},
               44100);
}

AudioClipPtr Coin() {
    auto a = Render(Wave::Square, 988, 988, 0.08f, 0.3f, 44100);
    auto b = Render(Wave::Square, 1319, 1319, 0.25f, 0.3f, 44100);
    // Joined end to end, since Mix would start both notes at sample 0. Each note keeps its own
    // envelope, so the second is struck anew.
    std::vector<int16_t> joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return Mix("coin", {joined}, 44100);
}

AudioClipPtr Alert() {
    auto a = Render(Wave::Sine, 880, 880, 0.15f, 0.5f, 44100);
    auto b = Render(Wave::Sine, 660, 660, 0.2f, 0.5f, 44100);
    std::vector<int16_t> joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return Mix("alert", {joined}, 44100);
}

}  // namespace Korvane::Engine::Synth
