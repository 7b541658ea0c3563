#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient::UI {

// Plays a clip once at its object's place, on a source of its own that outlives the caller (a
// button that closes its screen still plays its sound to the end). The source is on the effects'
// mixer group, so the player's effects volume applies.
class StaticMusicPlayer : public Engine::Component {
public:
    Engine::AudioClipPtr audio;

    // Bound to a control. The source object, which destroys itself after the clip.
    Engine::GameObject* PlayAudioClip();
};

// The one-shot source object of StaticMusicPlayer, for a clip and a place (null without a clip).
Engine::GameObject* PlayEffectOnce(Engine::GameEngine& engine, const Engine::AudioClipPtr& clip,
                                   Engine::Vec3 at);

}  // namespace Korvane::CxClient::UI
