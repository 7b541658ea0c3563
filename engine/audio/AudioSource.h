#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

// Plays a clip through the presentation's audio backend, routed to a mixer group whose volume
// multiplies its own. Disabling the source stops it.
class AudioSource : public Component {
public:
    const AudioClipPtr& Clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    // A mixer group path or name ("SFX"); empty: the master group. False when there is no such group.
    bool SetMixerGroup(const std::string& group);
    const std::string& MixerGroup() const { return group_; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever the source plays; `volumeScale` multiplies the volume.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the main clip.
    double Time() const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    float EffectiveVolume(float scale = 1) const;
    class IAudioBackend* Backend() const;
    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false, playOnAwake_ = false;
    std::string group_;
    int voice_ = -1;
    std::vector<std::pair<int, float>> oneShots_;
};

}  // namespace Korvane::Engine
