/*
 * Listens to the presentation's shared click event while enabled and plays a sound for the clicked
 * control, so controls need no wiring of their own.
 */
#include "client/menu/small/ButtonClickSound.h"

#include "client/menu/small/StaticMusicPlayer.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ControlClicks.h"

namespace Korvane::CxClient::UI {

void ButtonClickSound::OnEnable() {
    presentation_ = Engine::Presentation::Of(GetEngine());
    if (presentation_)
        subscription_ = Engine::ControlClicked(*presentation_).Subscribe([this](Engine::GameObject& control) {
            Clicked(control);
        });
}

// The stored pointer is compared with the current presentation before it is used, since it may
// point to one that no longer exists.
void ButtonClickSound::OnDisable() {
    // A presentation gone in the meantime took its listeners with it.
    if (presentation_ && presentation_ == Engine::Presentation::Of(GetEngine()))
        Engine::ControlClicked(*presentation_).Unsubscribe(subscription_);
    presentation_ = nullptr;
    subscription_ = 0;
}

void ButtonClickSound::Clicked(Engine::GameObject& control) {
    // A player that is switched off counts as absent, and `click` plays instead.
    if (auto* own = control.GetComponent<StaticMusicPlayer>(); own && own->IsActiveAndEnabled()) {
        own->PlayAudioClip();
        return;
    }
    PlayEffectOnce(GetEngine(), click, control.GetTransform().Position());
}

}  // namespace Korvane::CxClient::UI
