/*
 * Keeps a mixer group's gain in step with a stored value: OnLoaded registers VolumeChanged as a
 * listener and applies the loaded value once, and later changes arrive through that listener.
 * Without a mixer or a matching group nothing is applied, and the value itself stays stored.
 */
#include "client/menu/small/SOVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::General {

void SOVolume::Read(const nlohmann::json& fields) {
    SOPrimitiveType<float>::Read(fields);
    target = fields.value("target", std::string());
    offset = fields.value("offset", 0.0f);
}

void SOVolume::OnLoaded() {
    SOPrimitiveType<float>::OnLoaded();
    AddListener([this] { VolumeChanged(); });
    VolumeChanged();
}

float SOVolume::Decibels() const {
    return offset + 20.0f * std::log(std::max(Value(), kMinimumValue));
}

// A mixer given through SetMixer wins; otherwise it is looked up at each call, so an engine or
// presentation that appears later is still found.
Engine::AudioMixer* SOVolume::Mixer() const {
    if (mixer_)
        return mixer_;
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    Engine::Presentation* presentation = engine ? Engine::Presentation::Of(*engine) : nullptr;
    return presentation ? &presentation->Mixer() : nullptr;
}

void SOVolume::VolumeChanged() {
    Engine::AudioMixer* mixer = Mixer();
    if (!mixer)
        return;
    const std::optional<std::string> group = mixer->FindGroup(target);
    if (!group)
        return;
    // The engine's mixer takes a linear gain.
    mixer->SetVolume(*group, std::pow(10.0f, Decibels() / 20.0f));
}

}  // namespace Korvane::CxClient::General
