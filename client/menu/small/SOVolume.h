#pragma once

#include <string>
#include <string_view>

#include "client/app/data/SOPrimitiveType.h"

namespace Korvane::Engine {
class AudioMixer;
}

namespace Korvane::CxClient::General {

// A stored volume (a linear factor, 1 = full) that drives one mixer group: the group's level in
// decibels is `offset` + 20 ln(value). Fields: those of SOPrimitiveType, "target" (the group's path
// or name), "offset" (dB).
class SOVolume : public Engine::SOPrimitiveType<float> {
public:
    static constexpr std::string_view kAssetType = "SOVolume";
    // The quietest value the group is set to, -80 dB: a value of 0 would ask for minus infinity.
    static constexpr float kMinimumValue = 0.0001f;

    std::string target;
    float offset = 0;

    void VolumeChanged();
    // The group's level for the current value, in decibels.
    float Decibels() const;

    // The mixer of another engine than the current one's presentation (tests).
    void SetMixer(Engine::AudioMixer* mixer) { mixer_ = mixer; }

    void Read(const nlohmann::json& fields) override;
    void OnLoaded() override;

private:
    Engine::AudioMixer* Mixer() const;

    Engine::AudioMixer* mixer_ = nullptr;
};

}  // namespace Korvane::CxClient::General
