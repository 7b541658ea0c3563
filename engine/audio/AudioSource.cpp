/*
 * Turns component calls into operations on backend voices. One main voice is held in voice_, with
 * -1 meaning none, and one-shots are kept in a list beside it. Update refreshes their volumes and
 * forgets voices that have ended, so group changes reach sounds already playing. Without a
 * presentation there is no backend, and playback calls do nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::Engine {

IAudioBackend* AudioSource::Backend() const {
    Presentation* p = Presentation::Of(GetEngine());
    return p ? &p->Audio() : nullptr;
}

float AudioSource::EffectiveVolume(float scale) const {
    Presentation* p = Presentation::Of(GetEngine());
    float group = p ? p->Mixer().EffectiveVolume(group_.empty() ? "Master" : group_) : 1.0f;
    // The clamp covers only the source's own part: volume 0.8 with scale 2 gives 1, and a group at
    // 0.5 then makes it 0.5.
    return std::clamp(volume_ * scale, 0.0f, 1.0f) * group;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (IAudioBackend* b = Backend(); b && voice_ >= 0)
        b->SetVolume(voice_, EffectiveVolume());
}

bool AudioSource::SetMixerGroup(const std::string& group) {
    Presentation* p = Presentation::Of(GetEngine());
    if (!p)
        return false;
    auto found = p->Mixer().FindGroup(group);
    if (!found)
        return false;
    // Keeps the resolved full path, since the mixer's volume lookup does not accept short names. A
    // failed lookup leaves the old group in place.
    group_ = *found;
    return true;
}

void AudioSource::Play() {
    IAudioBackend* b = Backend();
    if (!b || !clip_)
        return;
    // Stopped before its id is overwritten, or the old voice would play on with nothing able to
    // stop it. One-shots are left alone.
    if (voice_ >= 0)
        b->Stop(voice_);
    voice_ = b->Play(clip_, EffectiveVolume(), loop_);
}

void AudioSource::Stop() {
    if (IAudioBackend* b = Backend()) {
        if (voice_ >= 0)
            b->Stop(voice_);
        for (auto& [voice, scale] : oneShots_)
            b->Stop(voice);
    }
    // Ids are forgotten even when there is no backend to stop them.
    voice_ = -1;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (IAudioBackend* b = Backend(); b && voice_ >= 0)
        b->Pause(voice_);
}

void AudioSource::UnPause() {
    if (IAudioBackend* b = Backend(); b && voice_ >= 0)
        b->Resume(voice_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    IAudioBackend* b = Backend();
    if (!b || !clip)
        return;
    int voice = b->Play(clip, EffectiveVolume(volumeScale), false);
    // The scale is kept so that Update can work out the volume again.
    if (voice >= 0)
        oneShots_.emplace_back(voice, volumeScale);
}

bool AudioSource::IsPlaying() const {
    IAudioBackend* b = Backend();
    return b && voice_ >= 0 && b->IsPlaying(voice_);
}

bool AudioSource::IsPaused() const {
    IAudioBackend* b = Backend();
    return b && voice_ >= 0 && b->IsPaused(voice_);
}

double AudioSource::Time() const {
    IAudioBackend* b = Backend();
    return b && voice_ >= 0 ? b->Position(voice_) : 0;
}

void AudioSource::Start() {
    if (playOnAwake_)
        Play();
}

void AudioSource::Update() {
    IAudioBackend* b = Backend();
    if (!b)
        return;
    // Follow mixer group changes (fades of a group, the volume setting).
    if (voice_ >= 0) {
        // A paused voice still counts as playing, so it keeps its id and can be resumed.
        if (b->IsPlaying(voice_))
            b->SetVolume(voice_, EffectiveVolume());
        else
            voice_ = -1;
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const auto& v) { return !b->IsPlaying(v.first); }),
                    oneShots_.end());
    for (auto& [voice, scale] : oneShots_)
        b->SetVolume(voice, EffectiveVolume(scale));
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Korvane::Engine
