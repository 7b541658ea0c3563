/*
 * Plays clips through SDL_mixer: short effects become chunks in the device's format on mixer
 * channels, and streamed clips go to the single music stream. Play hands out a voice id and
 * records the voice in voices_; the other methods pass that id to Channel(), which tells whether
 * the voice still owns a channel. Positions come from clock_, which Update advances, so Update has
 * to run regularly for positions to move and for ended voices to be dropped.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioBackend.h"

namespace Korvane::Engine {

struct SdlMixerBackend::Chunk {
    // Mix_QuickLoad_RAW does not copy the samples, so this buffer has to live, unresized, as long
    // as the chunk that points into it.
    std::vector<int16_t> pcm;  // device rate, device channels
    Mix_Chunk* chunk = nullptr;
    double length = 0;
    ~Chunk() {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
};

SdlMixerBackend::SdlMixerBackend() : audio_(SDL_INIT_AUDIO) {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
        throw std::runtime_error(std::string("could not open the audio device: ") + Mix_GetError());
    Uint16 format = 0;
    if (Mix_QuerySpec(&deviceRate_, &format, &deviceChannels_) == 0 || format != AUDIO_S16SYS) {
        // The destructor does not run when a constructor throws, so the device is closed by hand.
        Mix_CloseAudio();
        throw std::runtime_error("audio device opened in an unexpected format");
    }
    channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(32)), 0);
}

// Sounds are halted and freed while the mixer is still open; Mix_CloseAudio comes last.
SdlMixerBackend::~SdlMixerBackend() {
    music_.reset();
    Mix_HaltChannel(-1);
    voices_.clear();
    chunks_.clear();
    Mix_CloseAudio();
}

struct SdlMixerBackend::Music {
    Mix_Music* music = nullptr;
    ~Music() {
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
        }
    }
};

int SdlMixerBackend::PlayStream(const AudioClipPtr& clip, float volume, bool loop) {
    auto music = std::make_shared<Music>();
    // Loaded before the old music is dropped, so a file that fails to load leaves the current
    // music playing.
    music->music = Mix_LoadMUS(clip->streamPath.c_str());
    if (!music->music)
        return -1;
    // ~Music halts whatever music plays, so the old one must go before Mix_PlayMusic or it would
    // silence the new one.
    music_.reset();  // one stream at a time: the new one replaces it
    voices_.erase(musicVoice_);
    if (Mix_PlayMusic(music->music, loop ? -1 : 1) != 0)
        return -1;
    Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    music_ = std::move(music);
    musicVoice_ = next_++;
    voices_[musicVoice_] = {kMusicChannel, nullptr, clock_, clip->Length(), -1, 0, loop};
    return musicVoice_;
}

int SdlMixerBackend::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (clip && clip->Streamed())
        return PlayStream(clip, volume, loop);
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0)
        return -1;
    // Converted chunks are cached by clip address. The entry also holds the clip, so the address
    // cannot pass to another clip while it is a key.
    auto& entry = chunks_[clip.get()];
    if (!entry.second) {
        auto chunk = std::make_shared<Chunk>();
        size_t frames = static_cast<size_t>(clip->Length() * deviceRate_);
        chunk->pcm.resize(frames * static_cast<size_t>(deviceChannels_));
        // Linear interpolation between the clip's samples: nearest-sample resampling aliases.
        const size_t last = clip->samples.size() - 1;
        const double step = static_cast<double>(clip->sampleRate) / deviceRate_;
        for (size_t i = 0; i < frames; ++i) {
            // A 22050 Hz clip on a 44100 Hz device has step 0.5: frame 3 falls at 1.5 and gets the
            // mean of samples 1 and 2. Past the last sample both indexes stay on it.
            const double at = static_cast<double>(i) * step;
            const size_t s0 = std::min(last, static_cast<size_t>(at));
            const size_t s1 = std::min(last, s0 + 1);
            const double f = at - static_cast<double>(s0);
            const auto value =
                static_cast<int16_t>(std::lround(clip->samples[s0] * (1 - f) + clip->samples[s1] * f));
            for (int c = 0; c < deviceChannels_; ++c)
                chunk->pcm[i * deviceChannels_ + c] = value;
        }
        chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk->pcm.data()),
                                         static_cast<Uint32>(chunk->pcm.size() * sizeof(int16_t)));
        if (!chunk->chunk)
            return -1;
        chunk->length = clip->Length();
        entry = {clip, chunk};
    }
    int channel = Mix_PlayChannel(-1, entry.second->chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelVoice_.size())
        return -1;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    int id = next_++;
    channelVoice_[static_cast<size_t>(channel)] = id;
    voices_[id] = {channel, entry.second, clock_, entry.second->length, -1, 0, loop};
    return id;
}

// Returns -1 once a voice has ended. Mixer channels are reused: if voice 5 had channel 2 and voice
// 9 now has it, channelVoice_[2] is 9, so a late call with 5 cannot touch the new sound. A paused
// voice still counts, because Mix_Playing ignores pausing.
int SdlMixerBackend::Channel(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return -1;
    int ch = it->second.channel;
    if (ch == kMusicChannel)
        return voice == musicVoice_ && music_ && Mix_PlayingMusic() ? ch : -1;
    if (channelVoice_[static_cast<size_t>(ch)] != voice || !Mix_Playing(ch))
        return -1;
    return ch;
}

void SdlMixerBackend::Stop(int voice) {
    if (int ch = Channel(voice); ch == kMusicChannel)
        music_.reset();
    else if (ch >= 0)
        Mix_HaltChannel(ch);
    voices_.erase(voice);
}

void SdlMixerBackend::Pause(int voice) {
    const int ch = Channel(voice);
    if (ch == -1)
        return;
    Voice& v = voices_.at(voice);
    // A second Pause keeps the first time; otherwise the time already spent paused would count as
    // played.
    if (v.pausedAt < 0)
        v.pausedAt = clock_;
    if (ch == kMusicChannel)
        Mix_PauseMusic();
    else
        Mix_Pause(ch);
}

void SdlMixerBackend::Resume(int voice) {
    const int ch = Channel(voice);
    if (ch == -1)
        return;
    Voice& v = voices_.at(voice);
    if (v.pausedAt >= 0) {
        v.pausedFor += clock_ - v.pausedAt;
        v.pausedAt = -1;
    }
    if (ch == kMusicChannel)
        Mix_ResumeMusic();
    else
        Mix_Resume(ch);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    const int level = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    if (int ch = Channel(voice); ch == kMusicChannel)
        Mix_VolumeMusic(level);
    else if (ch >= 0)
        Mix_Volume(ch, level);
}

bool SdlMixerBackend::IsPlaying(int voice) const {
    return Channel(voice) != -1;
}

bool SdlMixerBackend::IsPaused(int voice) const {
    const int ch = Channel(voice);
    if (ch == kMusicChannel)
        return Mix_PausedMusic() != 0;
    return ch >= 0 && Mix_Paused(ch);
}

double SdlMixerBackend::Position(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.length <= 0)
        return 0;
    const Voice& v = it->second;
    // Frame clock, good to a frame; the time spent paused is not played.
    const double pausedNow = v.pausedAt >= 0 ? clock_ - v.pausedAt : 0;
    // Started at 2, paused for 1 earlier and again since 9, at clock 10: 10 - 2 - 1 - 1 = 6. With
    // a length of 4, a loop gives 2 and a single play 4.
    const double played = std::max(0.0, clock_ - v.started - v.pausedFor - pausedNow);
    return v.loop ? std::fmod(played, v.length) : std::min(played, v.length);
}

void SdlMixerBackend::Update(double deltaSeconds) {
    clock_ += deltaSeconds;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (Channel(it->first) == -1)
            it = voices_.erase(it);
        else
            ++it;
    }
}

}  // namespace Korvane::Engine
