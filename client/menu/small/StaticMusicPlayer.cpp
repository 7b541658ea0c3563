/*
 * Plays a clip on a new object created through the engine rather than on the caller's own object.
 * The object's removal is scheduled with the clip's length as the delay, so callers need not clean
 * up and should not keep the returned pointer beyond that time.
 */
#include "client/menu/small/StaticMusicPlayer.h"

#include "client/app/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::UI {

Engine::GameObject* PlayEffectOnce(Engine::GameEngine& engine, const Engine::AudioClipPtr& clip,
                                   Engine::Vec3 at) {
    if (!clip)
        return nullptr;
    Engine::Ref<Engine::GameObject> object = engine.CreateObject("One shot audio");
    object->GetTransform().SetPosition(at);
    auto& source = Sounds::AddEffectSource(*object);
    source.SetClip(clip);
    source.Play();
    engine.Destroy(object, static_cast<float>(clip->Length()));
    return object.Get();
}

Engine::GameObject* StaticMusicPlayer::PlayAudioClip() {
    return PlayEffectOnce(GetEngine(), audio, GetGameObject().GetTransform().Position());
}

}  // namespace Korvane::CxClient::UI
