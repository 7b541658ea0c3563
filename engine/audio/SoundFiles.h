#pragma once
// Sounds from files: a WAV file (any layout SDL reads) decoded to a mono 16-bit clip, or opened as
// a stream for music; and the library of the game's sounds by name, "<assets>/Sounds/<name>.wav".

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Korvane::Engine {

// Null with `error` set when the file is missing, too large or not a sound.
AudioClipPtr LoadWav(const std::string& path, std::string* error = nullptr);
// A streamed clip: its length from the header, its samples read by the backend while it plays.
AudioClipPtr StreamWav(const std::string& path, std::string* error = nullptr);

class SoundLibrary {
public:
    using MissLog = std::function<void(std::string_view)>;
    // `missLog` takes each unknown name's line once; by default the current engine's log.
    explicit SoundLibrary(std::filesystem::path assetsRoot, MissLog missLog = {});

    // The effect of that name ("UI/Tap"), decoded once; null (logged once) when there is none.
    AudioClipPtr Get(std::string_view name);
    // The music of that name ("Music/Menu"), streamed.
    AudioClipPtr Music(std::string_view name);
    std::filesystem::path FileFor(std::string_view name) const;

private:
    AudioClipPtr Find(std::string_view name, bool stream);
    std::filesystem::path root_;
    MissLog missLog_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::set<std::string, std::less<>> missing_;
};

}  // namespace Korvane::Engine
