#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Engine {

// Mixer groups by path ("Master", "Master/SFX", "Master/Music"); a group's effective volume is the
// product of its own and its parents' volumes.
class AudioMixer {
public:
    AudioMixer();
    // Adds a group (and its missing parents); returns the path.
    std::string AddGroup(const std::string& path, float volume = 1);
    bool HasGroup(const std::string& path) const { return volumes_.count(path) != 0; }
    // The first group whose path equals `name` or ends in "/" + name, in path order.
    std::optional<std::string> FindGroup(const std::string& name) const;
    bool SetVolume(const std::string& path, float volume);
    float Volume(const std::string& path) const;
    float EffectiveVolume(const std::string& path) const;
    std::vector<std::string> Groups() const;

private:
    std::map<std::string, float> volumes_;
};

}  // namespace Korvane::Engine
