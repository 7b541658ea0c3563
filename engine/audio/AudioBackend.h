#pragma once
#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/platform/SdlRuntime.h"

namespace Korvane::Engine {

class EngineLog;

// Plays clips on voices. A voice id stays unique for the backend's life; operations on a finished
// or unknown voice do nothing.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual int Play(const AudioClipPtr& clip, float volume, bool loop) = 0;  // -1 when it cannot play
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;  // started, not finished or stopped (paused counts)
    virtual bool IsPaused(int voice) const = 0;
    // Seconds played of the voice's clip (looping wraps); 0 for unknown voices.
    virtual double Position(int voice) const = 0;
    virtual void Update(double deltaSeconds) = 0;
};

// No device: voices run on the frame clock, so tests and headless runs see exact play states.
class SilentAudioBackend : public IAudioBackend {
public:
    int Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(int voice) override { voices_.erase(voice); }
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override { return voices_.count(voice) != 0; }
    bool IsPaused(int voice) const override;
    double Position(int voice) const override;
    void Update(double deltaSeconds) override;
    float Volume(int voice) const;

private:
    struct Voice {
        AudioClipPtr clip;
        float volume = 1;
        bool loop = false, paused = false;
        double position = 0;
    };
    std::map<int, Voice> voices_;
    int next_ = 1;
};

// SDL2_mixer on the default audio device. Throws std::runtime_error when no device opens; callers
// fall back to the silent backend. Clips are resampled to the device rate once (linear
// interpolation); a streamed clip plays as the one music stream, a new one replacing it.
class SdlMixerBackend : public IAudioBackend {
public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    int Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    double Position(int voice) const override;
    void Update(double deltaSeconds) override;

private:
    struct Chunk;
    struct Voice {
        int channel = -1;  // kMusicChannel for the streamed music
        std::shared_ptr<Chunk> chunk;
        double started = 0, length = 0;
        double pausedAt = -1, pausedFor = 0;  // frame clock: paused time is not played time
        bool loop = false;
    };
    static constexpr int kMusicChannel = -2;
    int PlayStream(const AudioClipPtr& clip, float volume, bool loop);
    struct Music;
    std::shared_ptr<Music> music_;
    int musicVoice_ = 0;
    int Channel(int voice) const;
    SdlSubsystem audio_;
    std::map<const AudioClip*, std::pair<AudioClipPtr, std::shared_ptr<Chunk>>> chunks_;
    std::map<int, Voice> voices_;
    std::vector<int> channelVoice_;
    int next_ = 1;
    double clock_ = 0;
    int deviceRate_ = 44100, deviceChannels_ = 2;
};

// The mixer backend when a device opens, else the silent one (with a warning in `log` when a
// device was asked for).
std::unique_ptr<IAudioBackend> MakeAudioBackend(bool preferDevice, class EngineLog* log = nullptr);

}  // namespace Korvane::Engine
