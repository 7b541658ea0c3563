#pragma once
// The deck screen's sounds: each operation plays its clip once on the screen's audio source.

#include "client/collection/deck/DeckSelectionLinks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionSFX : public Engine::Component, public IDeckSelectionSounds {
public:
    // Editor data; a missing source or clip plays nothing.
    Engine::Ref<Engine::AudioSource> source;
    Engine::AudioClipPtr cardClickSound, cardRemoveSound, cardUsingSound, placingCardOnSlotSound;

    void CardClicked() override { PlayOnce(cardClickSound); }
    void CardRemoved() override { PlayOnce(cardRemoveSound); }
    void CardUsing() override { PlayOnce(cardUsingSound); }
    void PlaceCardOnSlot() override { PlayOnce(placingCardOnSlotSound); }

private:
    void PlayOnce(const Engine::AudioClipPtr& clip) {
        if (Engine::AudioSource* audio = source.Get(); audio && clip)
            audio->PlayOneShot(clip);
    }
};

}  // namespace Korvane::CxClient::DeckSelectionV2
