#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioBackend.h"

namespace Korvane::Engine {

struct SdlMixerBackend::Chunk {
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
        Mix_CloseAudio();
        throw std::runtime_error("audio device opened in an unexpected format");
    }
    channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(32)), 0);
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    voices_.clear();
    chunks_.clear();
    Mix_CloseAudio();
}

int SdlMixerBackend::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0)
        return -1;
    auto& entry = chunks_[clip.get()];
    if (!entry.second) {
        auto chunk = std::make_shared<Chunk>();
        size_t frames = static_cast<size_t>(clip->Length() * deviceRate_);
        chunk->pcm.resize(frames * static_cast<size_t>(deviceChannels_));
        for (size_t i = 0; i < frames; ++i) {
            size_t src =
                std::min(clip->samples.size() - 1,
                         static_cast<size_t>(static_cast<double>(i) * clip->sampleRate / deviceRate_));
            for (int c = 0; c < deviceChannels_; ++c)
                chunk->pcm[i * deviceChannels_ + c] = clip->samples[src];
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
    voices_[id] = {channel, entry.second, clock_, entry.second->length, loop};
    return id;
}

int SdlMixerBackend::Channel(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return -1;
    int ch = it->second.channel;
    if (channelVoice_[static_cast<size_t>(ch)] != voice || !Mix_Playing(ch))
        return -1;
    return ch;
}

void SdlMixerBackend::Stop(int voice) {
    if (int ch = Channel(voice); ch >= 0)
        Mix_HaltChannel(ch);
    voices_.erase(voice);
}

void SdlMixerBackend::Pause(int voice) {
    if (int ch = Channel(voice); ch >= 0)
        Mix_Pause(ch);
}

void SdlMixerBackend::Resume(int voice) {
    if (int ch = Channel(voice); ch >= 0)
        Mix_Resume(ch);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    if (int ch = Channel(voice); ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlMixerBackend::IsPlaying(int voice) const {
    return Channel(voice) >= 0;
}

bool SdlMixerBackend::IsPaused(int voice) const {
    int ch = Channel(voice);
    return ch >= 0 && Mix_Paused(ch);
}

double SdlMixerBackend::Position(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.length <= 0)
        return 0;
    double played = clock_ - it->second.started;  // frame clock: good to a frame
    return it->second.loop ? std::fmod(played, it->second.length) : std::min(played, it->second.length);
}

void SdlMixerBackend::Update(double deltaSeconds) {
    clock_ += deltaSeconds;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (Channel(it->first) < 0)
            it = voices_.erase(it);
        else
            ++it;
    }
}

}  // namespace Korvane::Engine
