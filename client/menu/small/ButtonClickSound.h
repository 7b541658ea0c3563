#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Presentation;
}

namespace Korvane::CxClient::UI {

// Every button and toggle of every screen plays its click: a control that carries a
// StaticMusicPlayer plays that one's clip, any other plays `click`. Kept on one object across
// scenes; the sound goes through the effects group, so the effects volume applies.
class ButtonClickSound : public Engine::Component {
public:
    Engine::AudioClipPtr click;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Clicked(Engine::GameObject& control);
    Engine::Presentation* presentation_ = nullptr;  // the one subscribed to
    Engine::SubscriptionId subscription_ = 0;
};

}  // namespace Korvane::CxClient::UI
