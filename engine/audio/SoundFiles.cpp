/*
 * Turns WAV files into clips and keeps a library of them by name. LoadWav decodes a whole file
 * into mono 16-bit samples at the file's own rate, while StreamWav reads only the header and
 * leaves the path in the clip for playback. SoundLibrary::Find maps a name to a file, calls one of
 * the two and remembers the result, a failure included, so later requests for that name do not go
 * back to the disk.
 */
#include "engine/audio/SoundFiles.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"

namespace Korvane::Engine {

namespace {

constexpr std::uintmax_t kMaxClipBytes = 16u << 20;

// Appending an absolute path replaces everything before it, so a leading slash would drop the
// root; ".." could climb out of it. The test is by text, so "a..b" is refused too.
bool SafeName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.front() != '/';
}

bool CheckFile(const std::string& path, std::uintmax_t limit, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Any failure to read the size is reported as a missing file; a size equal to the limit
    // passes.
    if (ec || size > limit) {
        if (error)
            *error = ec ? "no file " + path : "sound file too large: " + path;
        return false;
    }
    return true;
}

}  // namespace

AudioClipPtr LoadWav(const std::string& path, std::string* error) {
    if (!CheckFile(path, kMaxClipBytes, error))
        return nullptr;
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
        if (error)
            *error = path + ": " + SDL_GetError();
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->sampleRate = wav.freq;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, wav.freq) < 0) {
        SDL_FreeWAV(buffer);
        if (error)
            *error = path + ": " + SDL_GetError();
        return nullptr;
    }
    // SDL converts in place, and the data may grow on the way by up to len_mult, so the buffer
    // gets that room first.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        if (error)
            *error = path + ": " + SDL_GetError();
        return nullptr;
    }
    // len_cvt is set by the conversion, so without one the original length counts. 4000 bytes of
    // 16-bit stereo become 2000 bytes, or 1000 samples.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    clip->samples.resize(bytes / sizeof(int16_t));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(int16_t));
    if (clip->samples.empty()) {
        if (error)
            *error = path + ": no samples";
        return nullptr;
    }
    return clip;
}

AudioClipPtr StreamWav(const std::string& path, std::string* error) {
    // Only the header is read here: the length from the format and the size of the data chunk.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = path + ": " + why;
        return nullptr;
    };
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        return fail("cannot open");
    char riff[12];
    int channels = 0, rate = 0, bits = 0;
    Uint32 dataBytes = 0;
    bool ok = SDL_RWread(rw, riff, 1, 12) == 12 && std::memcmp(riff, "RIFF", 4) == 0 &&
              std::memcmp(riff + 8, "WAVE", 4) == 0;
    // Walks the chunks until a data chunk with a size turns up; the limit of 64 bounds the work on
    // a malformed file. The fmt chunk has to come before it, or channels stays 0 and the file is
    // refused.
    for (int chunks = 0; ok && chunks < 64 && dataBytes == 0; ++chunks) {
        char id[4];
        if (SDL_RWread(rw, id, 1, 4) != 4)
            break;
        const Uint32 size = SDL_ReadLE32(rw);
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            SDL_ReadLE16(rw);
            channels = SDL_ReadLE16(rw);
            rate = static_cast<int>(SDL_ReadLE32(rw));
            SDL_ReadLE32(rw);
            SDL_ReadLE16(rw);
            bits = SDL_ReadLE16(rw);
            // 16 bytes of the chunk are read by now. RIFF pads chunks to an even size, hence the
            // extra byte for odd ones.
            SDL_RWseek(rw, size - 16 + (size & 1), RW_SEEK_CUR);
        } else if (std::memcmp(id, "data", 4) == 0) {
            dataBytes = size;
        } else {
            SDL_RWseek(rw, size + (size & 1), RW_SEEK_CUR);
        }
    }
    SDL_RWclose(rw);
    if (!ok || channels <= 0 || rate <= 0 || bits <= 0 || dataBytes == 0)
        return fail("not a WAV file");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->sampleRate = rate;
    clip->streamPath = path;
    // At 44100 Hz, stereo, 16 bits, a second takes 176400 bytes, so 1764000 bytes last 10 seconds.
    clip->streamSeconds =
        static_cast<double>(dataBytes) / (static_cast<double>(rate) * channels * (bits / 8.0));
    return clip;
}

SoundLibrary::SoundLibrary(std::filesystem::path assetsRoot, MissLog missLog)
    : root_(std::move(assetsRoot)), missLog_(std::move(missLog)) {
    if (!missLog_)
        missLog_ = [](std::string_view line) {
            // Looked up at each miss, so the library may be built before an engine exists; a miss
            // without an engine is not logged.
            if (GameEngine* engine = GameEngine::Current())
                engine->Log().Warning(line);
        };
}

std::filesystem::path SoundLibrary::FileFor(std::string_view name) const {
    if (!SafeName(name))
        return {};
    return root_ / "Sounds" / (std::string(name) + ".wav");
}

AudioClipPtr SoundLibrary::Find(std::string_view name, bool stream) {
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second;
    if (missing_.count(name))
        return nullptr;
    // Stays as the reason when FileFor refuses the name and no loader runs.
    std::string error = "not a sound name";
    AudioClipPtr clip;
    if (const std::filesystem::path file = FileFor(name); !file.empty())
        clip = stream ? StreamWav(file.string(), &error) : LoadWav(file.string(), &error);
    if (!clip) {
        missing_.emplace(name);
        missLog_("No sound named " + std::string(name) + " (" + error + ")");
        return nullptr;
    }
    clips_.emplace(std::string(name), clip);
    return clip;
}

AudioClipPtr SoundLibrary::Get(std::string_view name) {
    return Find(name, false);
}
AudioClipPtr SoundLibrary::Music(std::string_view name) {
    return Find(name, true);
}

}  // namespace Korvane::Engine
