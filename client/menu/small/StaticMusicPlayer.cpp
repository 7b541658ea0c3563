#include "client/menu/small/StaticMusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::UI {

Engine::GameObject* StaticMusicPlayer::PlayAudioClip() {
    if (!audio)
        return nullptr;
    Engine::GameEngine& engine = GetEngine();
    Engine::Ref<Engine::GameObject> object = engine.CreateObject("One shot audio");
    object->GetTransform().SetPosition(GetGameObject().GetTransform().Position());
    auto& source = object->AddComponent<Engine::AudioSource>();
    source.SetClip(audio);
    source.Play();
    engine.Destroy(object, static_cast<float>(audio->Length()));
    return object.Get();
}

}  // namespace Korvane::CxClient::UI
