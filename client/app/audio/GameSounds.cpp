#include "client/app/audio/GameSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFiles.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::Sounds {

namespace {
Engine::SoundLibrary* installed = nullptr;
}

Engine::AudioClipPtr Effect(std::string_view name) {
    return installed ? installed->Get(name) : nullptr;
}
Engine::AudioClipPtr Music(std::string_view name) {
    return installed ? installed->Music(name) : nullptr;
}
Engine::AudioSource& AddEffectSource(Engine::GameObject& owner) {
    auto& source = owner.AddComponent<Engine::AudioSource>();
    source.SetMixerGroup("SFX");
    return source;
}

void SetLibrary(Engine::SoundLibrary* library) {
    installed = library;
}

}  // namespace Korvane::CxClient::Sounds
