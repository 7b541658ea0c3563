/*
 * Drives the deck screen's sound component on the silent backend and asks which numbered voice is
 * playing after each call. A number is taken only when a clip starts, so calls without a clip are
 * shown to be silent by the next real sound still getting number 1.
 */
#include "client/collection/deck/DeckSelectionSFX.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/PresentationLayer.h"
#include "tests/app/AppTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2 {
namespace {

using DeckSelectionSFXTest = CxClient::Testing::AppTest;

// On the silent backend voices are numbered from 1 in the order they start.
TEST_F(DeckSelectionSFXTest, EachSoundPlaysItsOwnClipOnceAndAMissingClipNothing) {
    Engine::Presentation presentation(engine_, std::make_unique<Engine::OffscreenRenderer>(32, 32));
    auto screen = engine_.CreateObject("DeckScreen");
    auto& sfx = screen->AddComponent<DeckSelectionSFX>();
    sfx.source = Engine::Ref<Engine::AudioSource>(&screen->AddComponent<Engine::AudioSource>());
    sfx.cardRemoveSound = Engine::Synth::Click();
    sfx.cardUsingSound = Engine::Synth::Coin();
    runner_.Step();

    sfx.CardClicked();  // no clip
    sfx.PlaceCardOnSlot();
    EXPECT_FALSE(presentation.Audio().IsPlaying(1));
    sfx.CardRemoved();
    EXPECT_TRUE(presentation.Audio().IsPlaying(1));
    EXPECT_FALSE(presentation.Audio().IsPlaying(2));
    sfx.CardUsing();
    EXPECT_TRUE(presentation.Audio().IsPlaying(2));
    // The extra 0.05 s carries the run past the clip's end, so a voice still playing here could
    // only be a repeating one.
    runner_.RunFor(sfx.cardRemoveSound->Length() + 0.05);
    EXPECT_FALSE(presentation.Audio().IsPlaying(1));  // once, not looped
}

}  // namespace
}  // namespace Korvane::CxClient::DeckSelectionV2
