/*
 * Looks sounds up by name through one installed library pointer and sets up sources for effects.
 */
#include "client/app/audio/GameSounds.h"

#include "client/app/wiring/LinkSlot.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFiles.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::Sounds {

namespace {
Wiring::LinkSlot<Engine::SoundLibrary> installed{"app", "sound library"};
}

Engine::AudioClipPtr Effect(std::string_view name) {
    // The slot is read on every call, so a library replaced or removed meanwhile is noticed at the
    // next lookup.
    Engine::SoundLibrary* library = installed.Get();
    return library ? library->Get(name) : nullptr;
}
Engine::AudioClipPtr Music(std::string_view name) {
    Engine::SoundLibrary* library = installed.Get();
    return library ? library->Music(name) : nullptr;
}
Engine::AudioSource& AddEffectSource(Engine::GameObject& owner) {
    // No existing source is looked for, so a second call adds another.
    auto& source = owner.AddComponent<Engine::AudioSource>();
    source.SetMixerGroup("SFX");
    return source;
}

void SetLibrary(Engine::SoundLibrary* library) {
    installed.Install(library);
}

}  // namespace Korvane::CxClient::Sounds
