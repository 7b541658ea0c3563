/*
 * Keeps voices without making any sound: Play checks the clip and stores a voice, and Update moves
 * its position until the clip's length ends it or wraps it. Each start also goes into a per-thread
 * log that other code can read. MakeAudioBackend chooses between this backend and the SDL one.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentPlayLog.h"
#include "engine/core/Log.h"

namespace Korvane::Engine {

namespace {
constexpr std::size_t kPlayLogLength = 4096;
std::vector<StartedClip>& PlayLog() {
    thread_local std::vector<StartedClip> log;
    return log;
}
}  // namespace

const std::vector<StartedClip>& SilentPlayLog() {
    return PlayLog();
}
void ClearSilentPlayLog() {
    PlayLog().clear();
}

int SilentAudioBackend::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->Length() <= 0)
        return -1;
    int id = next_++;
    voices_[id] = {clip, std::clamp(volume, 0.0f, 1.0f), loop, false, 0};
    std::vector<StartedClip>& log = PlayLog();
    // The oldest entry goes before the new one is added, so the log stops growing at 4096.
    if (log.size() == kPlayLogLength)
        log.erase(log.begin());
    // The stored volume is logged, so a request for 1.5 shows as 1.
    log.push_back({clip, voices_[id].volume, loop});
    return id;
}

void SilentAudioBackend::Pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.paused = true;
}

void SilentAudioBackend::Resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.paused = false;
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SilentAudioBackend::IsPaused(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

double SilentAudioBackend::Position(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.position;
}

float SilentAudioBackend::Volume(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.volume;
}

void SilentAudioBackend::Update(double deltaSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused)
            v.position += deltaSeconds;
        double length = v.clip->Length();
        if (v.position >= length) {
            if (!v.loop) {
                it = voices_.erase(it);
                continue;
            }
            // fmod keeps the overshoot: 1.9 plus a step of 0.3 in a 2 second loop gives 0.2. A
            // zero length would make it NaN, hence the test.
            v.position = length > 0 ? std::fmod(v.position, length) : 0;
        }
        ++it;
    }
}

// The device constructor throws when it cannot open audio, and that selects the silent backend.
// Both outcomes return an object, and log may be null.
std::unique_ptr<IAudioBackend> MakeAudioBackend(bool preferDevice, EngineLog* log) {
    if (preferDevice) {
        try {
            return std::make_unique<SdlMixerBackend>();
        } catch (const std::exception& e) {
            // No device (headless machine): play silently on the frame clock, and say so.
            if (log)
                log->Warning(std::string("No sound: ") + e.what());
        }
    }
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace Korvane::Engine
