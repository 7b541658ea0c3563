#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::Engine {

// Mono 16-bit PCM; the mixer backend converts it to the device format once per clip. A streamed
// clip (music) holds no samples: the backend reads `streamPath` while it plays.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    std::string streamPath;
    double streamSeconds = 0;

    bool Streamed() const { return !streamPath.empty(); }
    double Length() const {
        if (Streamed())
            return streamSeconds;
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0;
    }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Procedurally synthesised effects: there are no recorded sounds.
namespace Synth {
enum class Wave { Sine, Square, Triangle, Saw, Noise };
// A tone sliding from `fromHz` to `toHz` with a short attack and an exponential decay.
AudioClipPtr Tone(const std::string& name, Wave wave, float fromHz, float toHz, float seconds,
                  float volume = 0.6f, int sampleRate = 44100);
AudioClipPtr Click();      // UI tap
AudioClipPtr Shot();       // a gun shot: noise burst over a falling square
AudioClipPtr Explosion();  // low rumbling noise
AudioClipPtr Coin();       // two rising notes
AudioClipPtr Alert();      // two-tone beep
}  // namespace Synth

}  // namespace Korvane::Engine
