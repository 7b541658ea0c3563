#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient::UI {

// Plays a clip once at its object's place, on a source of its own that outlives the caller (a
// button that closes its screen still plays its sound to the end).
class StaticMusicPlayer : public Engine::Component {
public:
    Engine::AudioClipPtr audio;

    // Bound to a control. The source object, which destroys itself after the clip.
    Engine::GameObject* PlayAudioClip();
};

}  // namespace Korvane::CxClient::UI
