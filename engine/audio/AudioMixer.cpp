/*
 * Keeps a flat map from group path to volume, where the slashes in a path alone define its
 * parents. Volumes are clamped to 0 to 1 when stored, so a product along a path stays in that
 * range too.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace Korvane::Engine {

AudioMixer::AudioMixer() {
    AddGroup("Master");
    AddGroup("Master/Music");
    AddGroup("Master/SFX");
}

std::string AudioMixer::AddGroup(const std::string& path, float volume) {
    // Adding "A/B/C" creates "A" and "A/B" at full volume if absent and leaves existing parents
    // unchanged, while the group itself is overwritten.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        volumes_.try_emplace(path.substr(0, slash), 1.0f);
    volumes_[path] = std::clamp(volume, 0.0f, 1.0f);
    return path;
}

std::optional<std::string> AudioMixer::FindGroup(const std::string& name) const {
    if (name.empty())
        return std::nullopt;
    for (const auto& [path, volume] : volumes_) {
        if (path == name)
            return path;
        // The slash check makes "SFX" match "Master/SFX" but not "Master/BigSFX".
        if (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
            path[path.size() - name.size() - 1] == '/')
            return path;
    }
    return std::nullopt;
}

bool AudioMixer::SetVolume(const std::string& path, float volume) {
    auto it = volumes_.find(path);
    if (it == volumes_.end())
        return false;
    it->second = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

float AudioMixer::Volume(const std::string& path) const {
    auto it = volumes_.find(path);
    return it == volumes_.end() ? 1.0f : it->second;
}

// With Master at 0.5 and Master/SFX at 0.8 the result is 0.4. Unknown groups count as 1.
float AudioMixer::EffectiveVolume(const std::string& path) const {
    if (path.empty())
        return Volume("Master");
    float v = Volume(path);
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        v *= Volume(path.substr(0, slash));
    return v;
}

std::vector<std::string> AudioMixer::Groups() const {
    std::vector<std::string> out;
    for (const auto& [path, volume] : volumes_)
        out.push_back(path);
    return out;
}

}  // namespace Korvane::Engine
